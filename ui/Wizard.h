// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The wizard's two values: the screen shown and the survey chosen.

enum TWizardScreen {
    wsNone,
    wsWelcome,
    wsTextQuestions,
    wsYesNoQuestions,
    wsStorage,
    wsIndexEntry,
    wsTeacherInfo,
    wsStudentInfo,
};

enum TSurveyKind { skFree, skTeacher, skStudent };
