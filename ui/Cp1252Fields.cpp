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

bool IsLineBreak(char32_t c)
{
    return c == '\n' || c == '\r' || c == 0x2028 || c == 0x2029 || c == 0x0B || c == 0x0C || c == 0x85;
}

// The tool tip naming what could not be kept.
QString LostNote(const std::u32string& lost)
{
    QStringList names;
    for (char32_t c : lost) {
        const QString shown = c >= 0xD800 && c <= 0xDFFF ? QString() : QString::fromUcs4(&c, 1);
        const QString name = QStringLiteral("U+%1").arg(static_cast<uint>(c), 4, 16, QLatin1Char('0')).toUpper();
        const QString entry = shown.isEmpty() ? name : QStringLiteral("\u201E%1\u201C (%2)").arg(shown, name);
        if (!names.contains(entry))
            names << entry;
    }
    return QStringLiteral("Nicht in Windows-1252 speicherbar, als \u201E?\u201C gespeichert: ") +
           names.join(QStringLiteral(", "));
}

void Announce(QWidget* field, const std::u32string& lost)
{
    // The note names everything replaced since the field was last empty.
    std::u32string all = field->property("lostCharacters").value<QString>().toStdU32String();
    all += lost;
    field->setProperty("lostCharacters", QString::fromStdU32String(all));
    const QString note = LostNote(all);
    field->setToolTip(note);
    if (field->isVisible())
        QToolTip::showText(field->mapToGlobal(QPoint(0, field->height())), note, field);
}

// Replaces what Windows-1252 cannot hold by "?" and line breaks by a blank.
class TCp1252Validator : public QValidator {
public:
    explicit TCp1252Validator(QLineEdit* field) : QValidator(field), FField(field) {}

    State validate(QString& input, int& pos) const override
    {
        if (std::all_of(input.cbegin(), input.cend(),
                        [](QChar ch) { return !IsLineBreak(ch.unicode()) && CharToCp1252(ch.unicode()); })) {
            if (input.isEmpty() && !FField->toolTip().isEmpty()) {
                FField->setToolTip(QString());
                FField->setProperty("lostCharacters", QVariant());
            }
            return Acceptable;
        }
        std::u32string lost;
        QString kept;
        kept.reserve(input.size());
        int keptPos = pos;
        for (qsizetype i = 0; i < input.size(); ++i) {
            char32_t c = input[i].unicode();
            qsizetype units = 1;
            if (input[i].isHighSurrogate() && i + 1 < input.size() && input[i + 1].isLowSurrogate()) {
                c = QChar::surrogateToUcs4(input[i], input[i + 1]);
                units = 2;
            }
            if (c == '\r' && i + 1 < input.size() && input[i + 1] == QLatin1Char('\n'))
                units = 2; // CR LF is one line break
            if (IsLineBreak(c)) {
                kept += QLatin1Char(' ');
            } else if (CharToCp1252(c)) {
                kept += input[i];
            } else {
                kept += QLatin1Char('?');
                lost += c;
            }
            if (units == 2 && i < pos)
                --keptPos;
            i += units - 1;
        }
        if (kept != input) {
            input = kept;
            pos = std::min<int>(keptPos, static_cast<int>(kept.size()));
        }
        if (!lost.empty())
            Announce(FField, lost);
        return Acceptable;
    }

private:
    QLineEdit* FField;
};

} // namespace

void KeepCp1252(QLineEdit* field)
{
    field->setMaxLength(std::numeric_limits<int>::max());
    field->setValidator(new TCp1252Validator(field));
}

void KeepCp1252(QPlainTextEdit* field)
{
    QObject::connect(field->document(), &QTextDocument::contentsChange, field,
                     [field](int position, int, int added) {
        QTextDocument* doc = field->document();
        if (doc->isEmpty() && !field->toolTip().isEmpty()) {
            field->setToolTip(QString());
            field->setProperty("lostCharacters", QVariant());
        }
        if (added <= 0 || field->property("settingComposedText").toBool())
            return;
        const int end = std::min(position + added, doc->characterCount() - 1);
        // Most text is typed or composed from what the code page holds: one look at it.
        QTextCursor inserted(doc);
        inserted.setPosition(position);
        inserted.setPosition(end, QTextCursor::KeepAnchor);
        const QString text = inserted.selectedText();
        const bool allKept = std::all_of(text.cbegin(), text.cend(), [](QChar ch) {
            return ch == QChar::ParagraphSeparator || ch == QChar::LineSeparator || CharToCp1252(ch.unicode());
        });
        if (allKept)
            return;
        std::u32string lost;
        // Characters are replaced from the last one back, so that the
        // positions of those before stay valid.
        QList<QPair<int, int>> replace; // position, length in UTF-16 units
        for (int p = position; p < end; ++p) {
            const QChar ch = doc->characterAt(p);
            char32_t c = ch.unicode();
            int units = 1;
            if (ch.isHighSurrogate() && p + 1 < end && doc->characterAt(p + 1).isLowSurrogate()) {
                c = QChar::surrogateToUcs4(ch, doc->characterAt(p + 1));
                units = 2;
            }
            if (c != QChar::ParagraphSeparator && c != QChar::LineSeparator && !CharToCp1252(c)) {
                replace.append({p, units});
                lost += c;
            }
            p += units - 1;
        }
        if (replace.isEmpty())
            return;
        QTextCursor cursor(doc);
        cursor.beginEditBlock();
        for (auto it = replace.crbegin(); it != replace.crend(); ++it) {
            cursor.setPosition(it->first);
            cursor.setPosition(it->first + it->second, QTextCursor::KeepAnchor);
            cursor.insertText(QStringLiteral("?"));
        }
        cursor.endEditBlock();
        Announce(field, lost);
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
