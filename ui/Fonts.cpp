// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Fonts.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFontDatabase>
#include <QWidget>

namespace zettlon::ui {

namespace {

const QString kSansSerif = QStringLiteral("MS Sans Serif");
const QString kArial = QStringLiteral("Arial");
const QString kArialMetric = QStringLiteral("Liberation Sans");

bool HasFamily(const QString& family)
{
    return QFontDatabase::families().contains(family, Qt::CaseInsensitive);
}

// The "MS Sans Serif" clone holds the 8 point regular face only, as bitmaps.
bool SansSerifServes(int pixelSize, bool bold)
{
    return pixelSize == 11 && !bold && HasFamily(kSansSerif);
}

QString FaceFor(const QString& family, int pixelSize, bool bold)
{
    const QString arial = HasFamily(kArial) ? kArial : kArialMetric;
    if (family.compare(kSansSerif, Qt::CaseInsensitive) == 0)
        return SansSerifServes(pixelSize, bold) ? kSansSerif : arial;
    if (family.compare(kArial, Qt::CaseInsensitive) == 0)
        return arial;
    return family;
}

} // namespace

void LoadDesignFaces()
{
    if (HasFamily(kSansSerif))
        return;
    const QStringList candidates = {
        QCoreApplication::applicationDirPath() + QStringLiteral("/fonts/ms_sans_serif.ttf"),
        QStringLiteral("/usr/share/wine/fonts/ms_sans_serif.ttf"),
    };
    for (const QString& file : candidates)
        if (QFileInfo::exists(file) && QFontDatabase::addApplicationFont(file) >= 0)
            return;
}

void ApplyDesignFonts(QWidget* root)
{
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* w : widgets) {
        const QVariant pixelSize = w->property("pixelSize");
        if (!pixelSize.isValid())
            continue;
        QFont font = w->font();
        font.setPixelSize(pixelSize.toInt());
        font.setFamilies({FaceFor(font.family(), pixelSize.toInt(), font.bold())});
        w->setFont(font);
    }
}

} // namespace zettlon::ui
