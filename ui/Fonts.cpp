// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Fonts.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QLabel>
#include <QWidget>

#include <cmath>

namespace zettlon::ui {

namespace {

const QString kSansSerif = QStringLiteral("MS Sans Serif");
// The window's own text size, that of the 8 point face.
constexpr int kDesignPixelSize = 11;
const QString kArial = QStringLiteral("Arial");
const QString kArialMetric = QStringLiteral("Liberation Sans");

// Where "MS Sans Serif" is not drawn 1:1, outline faces take its place,
// closest first: Windows' own outline face made to its measures, then
// FreeSans, whose advances at 11 pixels come within 1 % of the bitmap
// clone's over the window's texts (Liberation Sans and Tahoma are 3 to 4 %
// wider, DejaVu Sans 17 %).
const QString kSansSerifOutlines[] = {QStringLiteral("Microsoft Sans Serif"), QStringLiteral("FreeSans")};

bool HasFamily(const QString& family)
{
    return QFontDatabase::families().contains(family, Qt::CaseInsensitive);
}

QString ArialFace()
{
    return HasFamily(kArial) ? kArial : kArialMetric;
}

} // namespace

bool DrawnOneToOne(qreal devicePixelRatio)
{
    return qFuzzyCompare(devicePixelRatio, 1.0);
}

QString DesignFace(const QString& family, int pixelSize, bool bold, qreal devicePixelRatio)
{
    if (family.compare(kSansSerif, Qt::CaseInsensitive) == 0) {
        // The bitmap face holds the 8 point regular face only, and only
        // where each of its pixels is one pixel of the screen.
        if (pixelSize != 11 || bold)
            return ArialFace();
        if (DrawnOneToOne(devicePixelRatio) && HasFamily(kSansSerif))
            return kSansSerif;
        for (const QString& outline : kSansSerifOutlines)
            if (HasFamily(outline))
                return outline;
        return ArialFace();
    }
    if (family.compare(kArial, Qt::CaseInsensitive) == 0)
        return ArialFace();
    return family;
}

void LoadDesignFaces()
{
    // Beside the program (the Windows build) or where Debian puts them.
    const std::pair<QString, QStringList> faces[] = {
        {kSansSerif,
         {QCoreApplication::applicationDirPath() + QStringLiteral("/fonts/ms_sans_serif.ttf"),
          QStringLiteral("/usr/share/wine/fonts/ms_sans_serif.ttf")}},
        {QStringLiteral("FreeSans"),
         {QCoreApplication::applicationDirPath() + QStringLiteral("/fonts/FreeSans.ttf"),
          QStringLiteral("/usr/share/fonts/truetype/freefont/FreeSans.ttf")}},
    };
    for (const auto& [family, files] : faces) {
        if (HasFamily(family))
            continue;
        for (const QString& file : files)
            if (LoadFace(file) >= 0)
                break;
    }
}

int LoadFace(const QString& file)
{
    // Read here and handed over from memory: some font engines open a named
    // file through the system's 8-bit code page (FreeType under Windows), which
    // cannot name every folder a user unpacks the program into.
    QFile face(file);
    if (!face.open(QIODevice::ReadOnly))
        return -1;
    return QFontDatabase::addApplicationFontFromData(face.readAll());
}

namespace {

const QString kKeeperName = QStringLiteral("faceKeeper");

// Whether a widget keeps its faces itself: a window's screen finishes its own look.
bool KeepsOwnFaces(const QWidget* w)
{
    return w->findChild<QObject*>(kKeeperName, Qt::FindDirectChildrenOnly) != nullptr;
}

// Root and the widgets under it, but for those that keep their faces
// themselves and what is under them.
void CollectOwnWidgets(QWidget* root, QList<QWidget*>& widgets)
{
    widgets << root;
    for (QObject* child : root->children())
        if (auto* w = qobject_cast<QWidget*>(child); w && !KeepsOwnFaces(w))
            CollectOwnWidgets(w, widgets);
}

void SetDesignFonts(QWidget* root, qreal devicePixelRatio)
{
    QList<QWidget*> widgets;
    CollectOwnWidgets(root, widgets);
    for (QWidget* w : widgets) {
        const QVariant pixelSize = w->property("pixelSize");
        if (!pixelSize.isValid())
            continue;
        QFont font = w->font();
        // The design's family, kept beside the face that stands for it.
        QString family = w->property("designFamily").toString();
        if (family.isEmpty()) {
            family = font.family();
            w->setProperty("designFamily", family);
        }
        font.setPixelSize(pixelSize.toInt());
        font.setFamilies({DesignFace(family, pixelSize.toInt(), font.bold(), devicePixelRatio)});
        // On a scaled screen the outlines keep their designed advances: a
        // face hinted to whole pixels of the 1:1 size comes out wider (by
        // 1 % with FreeSans under Windows' FreeType), not what was measured.
        font.setHintingPreference(DrawnOneToOne(devicePixelRatio) ? QFont::PreferDefaultHinting
                                                                  : QFont::PreferNoHinting);
        w->setFont(font);
    }
}

// Draws the window in the faces that serve its screen, again when it moves
// to a screen whose pixels are of another size.
class TFaceKeeper : public QObject {
public:
    TFaceKeeper(QWidget* root, qreal devicePixelRatio)
        : QObject(root), FRoot(root), FOneToOne(DrawnOneToOne(devicePixelRatio))
    {
        setObjectName(kKeeperName);
        root->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == FRoot && event->type() == QEvent::ScreenChangeInternal) {
            const qreal ratio = FRoot->devicePixelRatioF();
            if (DrawnOneToOne(ratio) != FOneToOne) {
                FOneToOne = DrawnOneToOne(ratio);
                SetDesignFonts(FRoot, ratio);
                QList<QWidget*> widgets;
                CollectOwnWidgets(FRoot, widgets);
                for (QWidget* w : widgets)
                    if (auto* label = qobject_cast<QLabel*>(w))
                        FitLabelToText(label);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* FRoot;
    bool FOneToOne;
};

} // namespace

void ApplyDesignFonts(QWidget* root)
{
    const qreal ratio = root->devicePixelRatioF();
    SetDesignFonts(root, ratio);
    if (!KeepsOwnFaces(root))
        new TFaceKeeper(root, ratio);
}

void GiveSansFaceWhereMissing([[maybe_unused]] QWidget* dialog)
{
#ifdef _WIN32
    // Windows names a face for its dialogs' texts (its message font); where
    // it has no face of that name (wine without Windows' fonts), the text
    // falls to whatever face is left, a serif one as like as not. (A Linux
    // desktop names its faces through fontconfig, which always finds one of
    // the kind asked for.)
    QList<QWidget*> widgets = dialog->findChildren<QWidget*>();
    widgets.prepend(dialog);
    for (QWidget* w : widgets) {
        const QFont font = w->font();
        if (QFontInfo(font).family().compare(font.family(), Qt::CaseInsensitive) == 0)
            continue;
        QFont sans = font;
        sans.setPixelSize(kDesignPixelSize);
        sans.setFamilies({DesignFace(kSansSerif, kDesignPixelSize, font.bold(), w->devicePixelRatioF())});
        w->setFont(sans);
    }
#endif
}

void FitLabelToText(QLabel* label)
{
    // A plain one-line text, its width rounded up: no pixel of it cut off,
    // however the face's advances fall between whole pixels.
    const QString text = label->text();
    const QFontMetricsF metrics(label->font());
    const qreal width = std::max(metrics.horizontalAdvance(text), metrics.boundingRect(text).width());
    label->resize(static_cast<int>(std::ceil(width)) + 2 * label->margin(), label->height());
}

} // namespace zettlon::ui
