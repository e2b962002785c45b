// The identifiers of the panel's commands, by name. The element buttons
// share their identifiers with the element kinds (ObstacleKind, 532 to 544).
#pragma once

#include "model/CourseModel.h"

#include <cstdint>

enum CommandId : int32_t {
    CmdNone = 0,
    CmdObstacleDesign = 4,
    CmdEksport = 7,
    CmdSetup = 30,
    CmdNewDesign = 31,
    CmdDeletePath = 32,
    CmdDeleteSelected = 33,
    CmdOpen = 34,
    CmdHidePaths = 38,
    CmdHideNumbers = 39,
    CmdHideDistances = 40,
    CmdEditText = 50,
    CmdPrint = 112,
    CmdSave = 113,
    CmdHelp = 114,
    CmdPathDesign = 407,
    CmdWhiteSolidPath = 420,
    CmdWhiteDashPath = 421,
    CmdBlackSolidPath = 422,
    CmdBlackDashPath = 423,
    CmdPlaceNumbers = 429,
    CmdGreenBackground = 430,
    CmdUndo = 600,
    CmdRedo = 601,
    CmdCourseCheck = 602,
    CmdCourseSheet = 603,
    // The view's zoom: a step in, a step out, back to the fitted field.
    CmdZoomIn = 604,
    CmdZoomOut = 605,
    CmdZoomFit = 606,
};

// The path button of each path slot: Black Solid, White Solid, Black Dash,
// White Dash.
constexpr int32_t kPathButtons[kPathCount] = {CmdBlackSolidPath, CmdWhiteSolidPath, CmdBlackDashPath,
                                              CmdWhiteDashPath};

// The path slot a path button chooses, or -1 for any other command.
inline int PathSlotOfCommand(int commandId)
{
    for (int slot = 0; slot < kPathCount; ++slot)
        if (kPathButtons[slot] == commandId)
            return slot;
    return -1;
}
