// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A question's summary as a picture: horizontal bars with count and
// percentage, drawn with Qt's own painting in the palette's colours, the same
// on the screen, in a PNG and on paper.

#include "Sheet.h"

#include <QImage>
#include <QString>
#include <QWidget>

class QPainter;

namespace zettlon::auswertung {

// The bars' colours: "Ja", "Nein", "ohne Antwort" and any other answer.
inline constexpr unsigned YesColour = 0x2e7d32;
inline constexpr unsigned NoColour = 0xc62828;
inline constexpr unsigned NoAnswerColour = 0x8a939c;
inline constexpr unsigned AnswerColour = 0x1e6bb8;

// How many answers of a question the picture shows.
inline constexpr int ShownBars = 20;

struct TBar {
    QString Label;
    std::int64_t Count = 0;
    unsigned Colour = AnswerColour;
};

// The bars of a summary: "Ja", "Nein", "ohne Antwort"; or the most frequent
// answers, then "ohne Antwort" where some records lack the question.
std::vector<TBar> BarsOf(const TSummary& summary, int* more = nullptr);

// The picture's height for a width, in the font given.
int ChartHeight(const TSummary& summary, const QFont& font);
// Paints the question's title and its bars into the rectangle.
void PaintChart(QPainter& painter, const QRect& area, const QString& question, const TSummary& summary,
                const QPalette& palette, const QFont& font);

class TChart : public QWidget {
    Q_OBJECT
public:
    explicit TChart(QWidget* parent = nullptr);
    void SetSummary(const QString& question, const TSummary& summary);
    void Clear();
    bool Empty() const { return FQuestion.isEmpty(); }
    const TSummary& Summary() const { return FSummary; }
    const QString& Question() const { return FQuestion; }
    // The picture as the window shows it, at the screen's pixel ratio.
    QImage Picture() const;
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString FQuestion;
    TSummary FSummary;
};

} // namespace zettlon::auswertung
