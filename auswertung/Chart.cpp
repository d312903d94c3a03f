// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Chart.h"

#include "Report.h"
#include "SeriesModel.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace zettlon::auswertung {

namespace {

// The same text is drawn beside the bar, read out in the accessible description and measured by
// PaintChart for the width of the value column, so a change of its form reaches all three.
QString Counted(std::int64_t count, std::int64_t total)
{
    return QString::number(count) + QStringLiteral(" (") + QString::fromStdString(tabelle::Percent(count, total)) +
           QStringLiteral(")");
}

struct TMeasures {
    int Line;
    int Row;
    int Bar;
    int Gap;
};

// All distances follow from the font's height, in whole numbers. A height of 16 gives a row of 16
// * 3 / 2 + 4 = 28, a bar of 18 and a gap of 8; the gap never falls below 4.
TMeasures MeasuresOf(const QFont& font)
{
    const QFontMetrics metrics(font);
    const int line = metrics.height();
    return {line, line * 3 / 2 + 4, line + 2, std::max(4, line / 2)};
}

} // namespace

// A yes/no question gets its three bars in a fixed order even where a count is 0, and needs at
// least two tallies, "Ja" first. Other answers keep the order of the tallies. With 23 of them, 20
// become bars and more receives 3; "ohne Antwort" comes on top of the limit, so there can be 21
// bars. more may be null.
std::vector<TBar> BarsOf(const TSummary& summary, int* more)
{
    std::vector<TBar> bars;
    int left = 0;
    if (summary.YesNo) {
        bars.push_back({QStringLiteral("Ja"), summary.Tallies[0].Count, YesColour});
        bars.push_back({QStringLiteral("Nein"), summary.Tallies[1].Count, NoColour});
        bars.push_back({QString::fromUtf8(NoAnswer.data(), NoAnswer.size()), summary.Unanswered(), NoAnswerColour});
    } else {
        for (const auto& t : summary.Tallies) {
            if (static_cast<int>(bars.size()) == ShownBars) {
                ++left;
                continue;
            }
            bars.push_back({Visible(t.Answer), t.Count, AnswerColour});
        }
        if (summary.Unanswered() > 0)
            bars.push_back({QString::fromUtf8(NoAnswer.data(), NoAnswer.size()), summary.Unanswered(), NoAnswerColour});
    }
    if (more)
        *more = left;
    return bars;
}

// The sum must match the steps by which PaintChart moves y down: a gap, two lines for the title, a
// row for each bar and one for the rest. With a font height of 16 and three bars it is 8 + 32 + 84
// + 8 = 132.
int ChartHeight(const TSummary& summary, const QFont& font)
{
    const auto m = MeasuresOf(font);
    int more = 0;
    const auto bars = BarsOf(summary, &more);
    return m.Gap + m.Line * 2 + static_cast<int>(bars.size()) * m.Row + (more ? m.Row : 0) + m.Gap;
}

void PaintChart(QPainter& painter, const QRect& area, const QString& question, const TSummary& summary,
                const QPalette& palette, const QFont& font)
{
    const auto m = MeasuresOf(font);
    int more = 0;
    const auto bars = BarsOf(summary, &more);
    painter.save();
    painter.fillRect(area, palette.color(QPalette::Base));
    painter.setRenderHint(QPainter::Antialiasing, false);
    QFont bold = font;
    bold.setBold(true);
    const QColor text = palette.color(QPalette::Text);
    int y = area.top() + m.Gap;
    const int left = area.left() + m.Gap * 2;
    const int right = area.right() - m.Gap * 2;
    painter.setFont(bold);
    painter.setPen(text);
    const QFontMetrics boldMetrics(bold);
    painter.drawText(QRect(left, y, right - left, m.Line), Qt::AlignLeft | Qt::AlignVCenter,
                     boldMetrics.elidedText(question, Qt::ElideRight, right - left));
    y += m.Line * 2;
    painter.setFont(font);
    const QFontMetrics metrics(font);
    // The labels as wide as the widest, at most a third of the width; the
    // count with its percentage beside each bar.
    int labelWidth = 0;
    for (const auto& bar : bars)
        labelWidth = std::max(labelWidth, metrics.horizontalAdvance(bar.Label));
    // A pixel more than the advances: their fractions round either way when drawn.
    labelWidth = std::min(labelWidth + 2, (right - left) / 3);
    const int valueWidth = metrics.horizontalAdvance(Counted(summary.Total, summary.Total)) + m.Gap;
    const int barLeft = left + labelWidth + m.Gap * 2;
    // In a narrow area the subtraction can go below zero; the minimum of 1 keeps the bar lengths
    // from turning negative.
    const int barSpace = std::max(1, right - barLeft - valueWidth - m.Gap);
    for (const auto& bar : bars) {
        const QRect label(left, y, labelWidth, m.Row);
        painter.setPen(text);
        painter.drawText(label, Qt::AlignRight | Qt::AlignVCenter,
                         metrics.elidedText(bar.Label, Qt::ElideRight, labelWidth));
        // Bars are scaled to all records, not to the longest bar. With 300 pixels of space, 3 of 8
        // records give 112.5, rounded to 113. A total of 0 gives length 0 instead of a division by
        // zero.
        const int length =
            summary.Total > 0
                ? static_cast<int>(std::lround(static_cast<double>(barSpace) * static_cast<double>(bar.Count) /
                                               static_cast<double>(summary.Total)))
                : 0;
        const QRect barRect(barLeft, y + (m.Row - m.Bar) / 2, length, m.Bar);
        if (length > 0)
            painter.fillRect(barRect, QColor::fromRgb(bar.Colour));
        // What the bar takes from the space is taken from the text's width too, so the text's
        // rectangle ends at the same right edge in every row.
        painter.drawText(QRect(barLeft + length + m.Gap, y, valueWidth + barSpace - length, m.Row),
                         Qt::AlignLeft | Qt::AlignVCenter, Counted(bar.Count, summary.Total));
        y += m.Row;
    }
    if (more) {
        painter.setPen(palette.color(QPalette::PlaceholderText));
        painter.drawText(QRect(left, y, right - left, m.Row), Qt::AlignLeft | Qt::AlignVCenter,
                         QStringLiteral("… und %1 weitere").arg(more));
    }
    painter.restore();
}

TChart::TChart(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("Übersicht"));
}

void TChart::SetSummary(const QString& question, const TSummary& summary)
{
    FQuestion = question;
    FSummary = summary;
    QString description = question + QStringLiteral(": ");
    for (const auto& bar : BarsOf(summary))
        description += bar.Label + QStringLiteral(" ") + Counted(bar.Count, summary.Total) + QStringLiteral("; ");
    setAccessibleDescription(description);
    // The height depends on the number of bars, so the layout has to ask for it again before the
    // repaint.
    updateGeometry();
    update();
}

void TChart::Clear()
{
    FQuestion.clear();
    FSummary = TSummary{};
    setAccessibleDescription(QString());
    updateGeometry();
    update();
}

// The height comes from heightForWidth, not from the widget, so the picture has neither empty
// space below nor a cut end. At a ratio of 1.5, 400 by 300 become 600 by 450 pixels; the ratio is
// set before the painter starts, so PaintChart still works in the widget's units.
QImage TChart::Picture() const
{
    const qreal ratio = devicePixelRatioF();
    const QSize size(width(), heightForWidth(width()));
    QImage image((QSizeF(size) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    QPainter painter(&image);
    PaintChart(painter, QRect(QPoint(0, 0), size), FQuestion, FSummary, palette(), font());
    return image;
}

QSize TChart::sizeHint() const
{
    return {QFontMetrics(font()).averageCharWidth() * 60, heightForWidth(0)};
}

// The width plays no part, as long labels are shortened and not wrapped; sizeHint can therefore
// pass 0.
int TChart::heightForWidth(int) const
{
    return Empty() ? QFontMetrics(font()).height() * 3 : ChartHeight(FSummary, font());
}

void TChart::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (Empty()) {
        painter.fillRect(rect(), palette().color(QPalette::Base));
        painter.setPen(palette().color(QPalette::PlaceholderText));
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("Wählen Sie eine Frage."));
        return;
    }
    PaintChart(painter, rect(), FQuestion, FSummary, palette(), font());
}

} // namespace zettlon::auswertung
