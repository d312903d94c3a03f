// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Cp1252Fields.h"

#include "Cp1252.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolTip>
#include <QValidator>

#include <algorithm>
#include <limits>

namespace zettlon::ui {

namespace {

std::u16string_view Utf16(const QString& text)
{
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size())};
}

bool IsLineBreak(char32_t c)
{
    return c == '\n' || c == '\r' || c == 0x2028 || c == 0x2029 || c == 0x0B || c == 0x0C || c == 0x85;
}

// A control character: one the file would hold as a raw byte that no reader
// of it expects (NUL, escape, tab, delete...).
bool IsControl(char32_t c)
{
    return c < 0x20 || c == 0x7F;
}

// What a field has replaced since it was last empty, for its tool tip: each
// character once, in the order first met, the list cut short with "…" when
// it grows long. Only that short list is kept, so each replaced character
// costs the same, however many there are.
class TReplacements : public QObject {
public:
    explicit TReplacements(QObject* field) : QObject(field) { setObjectName(kName); }

    // The field's note, if it has one.
    static TReplacements* Find(QWidget* field)
    {
        return dynamic_cast<TReplacements*>(field->findChild<QObject*>(kName, Qt::FindDirectChildrenOnly));
    }

    static TReplacements* Of(QWidget* field)
    {
        TReplacements* seen = Find(field);
        return seen ? seen : new TReplacements(field);
    }

    // Notes a character kept as "?" or, if it is a control character, as a
    // blank; true when the note changes.
    bool Note(char32_t c)
    {
        TList& list = IsControl(c) ? FBlanks : FUnknown;
        if (list.Cut || list.Chars.contains(c))
            return false;
        const QString entry = Entry(c);
        if (list.Text.size() + entry.size() + 2 > kRoom) {
            list.Cut = true;
        } else {
            list.Chars << c;
            list.Text += (list.Text.isEmpty() ? QString() : QStringLiteral(", ")) + entry;
        }
        return true;
    }

    QString ToolTip() const
    {
        QStringList lines;
        if (!FUnknown.Chars.isEmpty())
            lines << QStringLiteral("Nicht in Windows-1252, als \u201E?\u201C gespeichert: ") + FUnknown.Shown();
        if (!FBlanks.Chars.isEmpty())
            lines << QStringLiteral("Steuerzeichen, als Leerzeichen gespeichert: ") + FBlanks.Shown();
        return lines.join(QLatin1Char('\n'));
    }

private:
    static inline const QString kName = QStringLiteral("replacements");
    // The room for the characters' names on one line of the tool tip.
    static constexpr qsizetype kRoom = 40;

    struct TList {
        QList<char32_t> Chars;
        QString Text;
        bool Cut = false;
        QString Shown() const { return Cut ? Text + QStringLiteral(", \u2026") : Text; }
    };

    static QString Entry(char32_t c)
    {
        const QString code = QStringLiteral("U+%1").arg(static_cast<uint>(c), 4, 16, QLatin1Char('0')).toUpper();
        if (IsControl(c) || (c >= 0xD800 && c <= 0xDFFF))
            return code;
        return QStringLiteral("\u201E%1\u201C %2").arg(QString::fromUcs4(&c, 1), code);
    }

    TList FUnknown;
    TList FBlanks;
};

void Forget(QWidget* field)
{
    delete TReplacements::Find(field);
    if (!field->toolTip().isEmpty())
        field->setToolTip(QString());
}

// Names what was replaced in the field's tool tip, and shows it at once.
void Announce(QWidget* field, const std::u32string& replaced)
{
    TReplacements* seen = TReplacements::Of(field);
    bool changed = false;
    for (char32_t c : replaced)
        changed = seen->Note(c) || changed;
    if (changed)
        field->setToolTip(seen->ToolTip());
    if (field->isVisible())
        QToolTip::showText(field->mapToGlobal(QPoint(0, field->height())), field->toolTip(), field);
}

// Replaces what Windows-1252 cannot hold by "?", and line breaks and control
// characters by a blank.
class TCp1252Validator : public QValidator {
public:
    explicit TCp1252Validator(QLineEdit* field) : QValidator(field), FField(field) {}

    State validate(QString& input, int& pos) const override
    {
        if (std::all_of(input.cbegin(), input.cend(), [](QChar ch) {
                return !IsLineBreak(ch.unicode()) && !IsControl(ch.unicode()) && CharToCp1252(ch.unicode());
            })) {
            if (input.isEmpty())
                Forget(FField);
            return Acceptable;
        }
        std::u32string replaced;
        QString kept;
        kept.reserve(input.size());
        int keptPos = pos;
        const std::u16string_view units16 = Utf16(input);
        for (qsizetype i = 0; i < input.size(); ++i) {
            const TCodePoint at = CodePointAt(units16, static_cast<size_t>(i));
            const char32_t c = at.Value;
            qsizetype units = static_cast<qsizetype>(at.Units);
            if (c == '\r' && i + 1 < input.size() && input[i + 1] == QLatin1Char('\n'))
                units = 2; // CR LF is one line break
            if (IsLineBreak(c)) {
                kept += QLatin1Char(' ');
            } else if (IsControl(c)) {
                kept += QLatin1Char(' ');
                replaced += c;
            } else if (CharToCp1252(c)) {
                kept += input[i];
            } else {
                kept += QLatin1Char('?');
                replaced += c;
            }
            if (units == 2 && i < pos)
                --keptPos;
            i += units - 1;
        }
        if (kept != input) {
            input = kept;
            pos = std::min<int>(keptPos, static_cast<int>(kept.size()));
        }
        if (!replaced.empty())
            Announce(FField, replaced);
        return Acceptable;
    }

private:
    QLineEdit* FField;
};

// In the preview a line break stays one; the document holds it as a block
// or line separator.
bool IsPreviewLineBreak(QChar ch)
{
    return ch == QChar::ParagraphSeparator || ch == QChar::LineSeparator;
}

bool PreviewKeeps(QChar ch)
{
    return IsPreviewLineBreak(ch) || (!IsControl(ch.unicode()) && CharToCp1252(ch.unicode()));
}

} // namespace

void KeepCp1252(QLineEdit* field)
{
    field->setMaxLength(std::numeric_limits<int>::max());
    field->setValidator(new TCp1252Validator(field));
}

void KeepCp1252(QPlainTextEdit* field)
{
    QObject::connect(field->document(), &QTextDocument::contentsChange, field, [field](int position, int, int added) {
        QTextDocument* doc = field->document();
        if (doc->isEmpty())
            Forget(field);
        if (added <= 0 || field->property("settingComposedText").toBool())
            return;
        const int end = std::min(position + added, doc->characterCount() - 1);
        // Most text is typed or composed from what the code page holds: one look at it.
        QTextCursor inserted(doc);
        inserted.setPosition(position);
        inserted.setPosition(end, QTextCursor::KeepAnchor);
        // One character for each position, a block's end as a paragraph separator.
        const QString text = inserted.selectedText();
        if (std::all_of(text.cbegin(), text.cend(), PreviewKeeps))
            return;
        std::u32string replaced;
        // Characters are replaced from the last one back, so that the
        // positions of those before stay valid.
        struct TReplace {
            int Position;
            int Length; // in UTF-16 units
            QChar By;
        };
        QList<TReplace> replace;
        const std::u16string_view units16 = Utf16(text);
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar ch = text[i];
            const TCodePoint at = CodePointAt(units16, static_cast<size_t>(i));
            const char32_t c = at.Value;
            const int units = static_cast<int>(at.Units);
            if (!IsPreviewLineBreak(ch) && (IsControl(c) || !CharToCp1252(c))) {
                replace.append(
                    {position + static_cast<int>(i), units, IsControl(c) ? QLatin1Char(' ') : QLatin1Char('?')});
                replaced += c;
            }
            i += units - 1;
        }
        if (replace.isEmpty())
            return;
        QTextCursor cursor(doc);
        cursor.beginEditBlock();
        for (auto it = replace.crbegin(); it != replace.crend(); ++it) {
            cursor.setPosition(it->Position);
            cursor.setPosition(it->Position + it->Length, QTextCursor::KeepAnchor);
            cursor.insertText(QString(it->By));
        }
        cursor.endEditBlock();
        Announce(field, replaced);
    });
}

void SetComposedText(QPlainTextEdit* field, const QString& text)
{
    struct TSetting {
        explicit TSetting(QPlainTextEdit* f) : field(f) { field->setProperty("settingComposedText", true); }
        ~TSetting() { field->setProperty("settingComposedText", QVariant()); }
        QPlainTextEdit* field;
    } setting(field);
    field->setPlainText(text);
}

} // namespace zettlon::ui
