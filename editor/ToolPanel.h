// The tool panel the view draws itself: a column of labelled buttons at the
// left and a row of icon buttons above the field.
#pragma once

#include "editor/Commands.h"

#include <cstdint>

enum ButtonPlacement : int32_t { SideColumn = 0, TopRow = 1 };
enum ButtonStyle : int32_t { Wide = 0, Icon = 3, Separator = 7 };
enum ButtonBehaviour : int32_t { NoBehaviour = 0, Push = 1, Toggle = 2, Radio = 3 };
enum PanelEvent : int32_t { CommandEvent = 3, ToolEvent = 4 };

struct PanelButton {
    int32_t placement;
    int32_t style;
    int32_t bitmapId;
    int32_t group;
    int32_t behaviour;
    int32_t x;
    int32_t y;
    int32_t enabled;
    int32_t checked;
    int32_t hovered;
    int32_t visible;
    int32_t commandId;
    char label[32];
};

constexpr int kMaxButtons = 75;
constexpr int kNoButton = 255;

// The icons of "Course Check" (below "Help" in the side column) and of Undo
// and Redo (at the right end of the top row, in both design layers).
constexpr int kCourseCheckBitmap = 462;
constexpr int kCourseSheetBitmap = 463;   // "Course Sheet", below "Course Check"
constexpr int kUndoBitmap = 460;
constexpr int kRedoBitmap = 461;

struct ToolPanel {
    PanelButton buttons[kMaxButtons]{};
    int32_t count = 0;
    int32_t spacing = 6;
    int32_t pointed = kNoButton;
    int32_t pointedX = 0;
    int32_t layoutDirty = 1;
};

// Copies the built-in button table into the panel (view creation).
void FillPanel(ToolPanel& panel);

