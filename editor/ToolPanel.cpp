// The tool panel: its built-in button table, layout, hit test, drawing and
// the press and release handling that turns buttons into commands.
#include "editor/ToolPanel.h"

#include "editor/Editor.h"

#include "render/Surface.h"

#include <cstring>

namespace {

// Wide buttons draw their label in white when enabled and in grey when not. Hover names are drawn
// in kHoverYellow.
constexpr uint32_t kLabelWhite = 0xFFFFFF;
constexpr uint32_t kLabelGrey = 0xA0A0A0;   // (160, 160, 160)
constexpr uint32_t kHoverYellow = 0x00FFFF; // (255, 255, 0)

// placement, style, bitmapId, group, behaviour, x, y, enabled, checked,
// hovered, visible, commandId, label
const PanelButton kInitialButtons[] = {
    {SideColumn, Wide, 436, 1, Push, 8, 0, 1, 0, 0, 1, CmdSetup, "Setup"},
    {SideColumn, Wide, 420, 1, Toggle, 8, 0, 1, 0, 0, 1, CmdGreenBackground, "Green Backgr."},
    {SideColumn, Separator, 0, 0, NoBehaviour, 2, 0, 1, 0, 0, 1, CmdNone, ""},
    {SideColumn, Wide, 169, 1, Push, 8, 0, 1, 0, 0, 1, CmdNewDesign, "New Design"},
    {SideColumn, Wide, 424, 1, Push, 8, 0, 1, 0, 0, 1, CmdDeletePath, "Delete Path"},
    {SideColumn, Wide, 238, 1, Push, 8, 0, 1, 0, 0, 1, CmdDeleteSelected, "Delete Selected"},
    {SideColumn, Separator, 0, 0, NoBehaviour, 2, 0, 1, 0, 0, 1, CmdNone, ""},
    {SideColumn, Wide, 438, 1, Push, 8, 0, 1, 0, 0, 1, CmdEditText, "Edit Text"},
    {SideColumn, Separator, 0, 0, NoBehaviour, 2, 0, 1, 0, 0, 1, CmdNone, ""},
    {SideColumn, Wide, 424, 1, Toggle, 8, 0, 1, 0, 0, 1, CmdHidePaths, "Hide Paths"},
    {SideColumn, Wide, 437, 1, Toggle, 8, 0, 1, 0, 0, 1, CmdHideNumbers, "Hide Numbers"},
    {SideColumn, Wide, 430, 1, Toggle, 8, 0, 1, 0, 0, 1, CmdHideDistances, "Hide Distances"},
    {SideColumn, Separator, 0, 0, NoBehaviour, 2, 0, 1, 0, 0, 1, CmdNone, ""},
    {SideColumn, Wide, 191, 1, Push, 8, 0, 1, 0, 0, 1, CmdOpen, "Open"},
    {SideColumn, Wide, 268, 1, Push, 8, 0, 1, 0, 0, 1, CmdSave, "Save"},
    {SideColumn, Wide, 268, 1, Push, 8, 0, 1, 0, 0, 1, CmdEksport, "Eksport"},
    {SideColumn, Wide, 198, 1, Push, 8, 0, 1, 0, 0, 1, CmdPrint, "Print"},
    {SideColumn, Separator, 0, 0, NoBehaviour, 2, 0, 1, 0, 0, 1, CmdNone, ""},
    {SideColumn, Wide, 145, 1, Push, 8, 0, 1, 0, 0, 1, CmdHelp, "Help"},
    {TopRow, Icon, 397, 3, Radio, 0, 0, 1, 0, 0, 1, CmdObstacleDesign, ""},
    {TopRow, Icon, 424, 3, Radio, 1, 0, 1, 0, 0, 1, CmdPathDesign, ""},
    {TopRow, Icon, 397, 6, Push, 2, 0, 1, 0, 0, 1, KindJump, ""},
    {TopRow, Icon, 404, 6, Push, 3, 0, 1, 0, 0, 1, KindOxerJump, ""},
    {TopRow, Icon, 406, 6, Push, 4, 0, 1, 0, 0, 1, KindWallJump, ""},
    {TopRow, Icon, 408, 6, Push, 5, 0, 1, 0, 0, 1, KindLongJump, ""},
    {TopRow, Icon, 407, 6, Push, 6, 0, 1, 0, 0, 1, KindWheelJump, ""},
    {TopRow, Icon, 410, 6, Push, 7, 0, 1, 0, 0, 1, KindWeavingPoles, ""},
    {TopRow, Icon, 418, 6, Push, 8, 0, 1, 0, 0, 1, KindTunnel, ""},
    {TopRow, Icon, 399, 6, Push, 9, 0, 1, 0, 0, 1, KindCollapsibleTunnel, ""},
    {TopRow, Icon, 411, 6, Push, 10, 0, 1, 0, 0, 1, KindWalk, ""},
    {TopRow, Icon, 412, 6, Push, 11, 0, 1, 0, 0, 1, KindRamp, ""},
    {TopRow, Icon, 413, 6, Push, 12, 0, 1, 0, 0, 1, KindSeeSaw, ""},
    {TopRow, Icon, 414, 6, Push, 13, 0, 1, 0, 0, 1, KindTable, ""},
    {TopRow, Icon, 438, 6, Push, 14, 0, 1, 0, 0, 1, KindText, ""},
    {TopRow, Icon, 448, 1, Toggle, 2, 0, 1, 0, 0, 1, CmdPlaceNumbers, ""},
    {TopRow, Wide, 423, 9, Radio, 0, 0, 1, 0, 0, 1, CmdBlackSolidPath, "Black Solid"},
    {TopRow, Wide, 424, 9, Radio, 1, 0, 1, 0, 0, 1, CmdWhiteSolidPath, "White Solid"},
    {TopRow, Wide, 441, 9, Radio, 2, 0, 1, 0, 0, 1, CmdBlackDashPath, "Black Dash"},
    {TopRow, Wide, 442, 9, Radio, 3, 0, 1, 0, 0, 1, CmdWhiteDashPath, "White Dash"},
    // Top-row columns below 0 count from the right end of the row. Undo and
    // Redo start greyed: there is nothing to undo or redo yet.
    {TopRow, Icon, kUndoBitmap, 1, Push, -2, 0, 0, 0, 0, 1, CmdUndo, ""},
    {TopRow, Icon, kRedoBitmap, 1, Push, -1, 0, 0, 0, 0, 1, CmdRedo, ""},
    // Below Help; after the others, so their places and indexes stay as they were.
    {SideColumn, Wide, kCourseCheckBitmap, 1, Push, 8, 0, 1, 0, 0, 1, CmdCourseCheck, "Course Check"},
    {SideColumn, Wide, kCourseSheetBitmap, 1, Push, 8, 0, 1, 0, 0, 1, CmdCourseSheet, "Course Sheet"},
};
// The number of rows in the built-in table. FillPanel copies exactly this many buttons.
constexpr int kInitialCount = sizeof(kInitialButtons) / sizeof(kInitialButtons[0]);
// Makes sure the memcpy in FillPanel stays inside the panel's array of kMaxButtons.
static_assert(kInitialCount <= kMaxButtons, "the button table must fit the panel");


// Separators are 5 pixels tall and every other style is 24. The side-column layout and ButtonRect
// both use this.
int StyleHeight(const PanelButton& b)
{
    return b.style == Separator ? 5 : 24;
}
}  // namespace

// Linear search that returns the first index carrying the command id, or -1. With duplicate ids,
// such as the separators' CmdNone, the first one wins.
int Editor::FindButton(int id)
{
    for (int i = 0; i < panel.count; ++i)
        if (panel.buttons[i].commandId == id)
            return i;
    return -1;
}

// Width of the label strip above the field: to the field's right edge, or
// on to the window's right edge, where the names of Undo and Redo may reach.
int Editor::HoverStripWidth()
{
    // The strip is as wide as whichever is larger: the field, or the distance from the field's
    // left edge to the window's right edge.
    const ViewLayout& l = view.m_layout;
    const int toWindowEdge = l.clientWidth - l.fieldLeft;
    return toWindowEdge > l.fieldWidth ? toWindowEdge : l.fieldWidth;
}

// Restores the label strip above the field and copies it to the screen.
void Editor::ClearHoverStrip()
{
    const ViewLayout& l = view.m_layout;
    const int width = HoverStripWidth();
    // Copies the 20-pixel-high strip at the top of the window back from the background, from the
    // field's left edge.
    CopyRegion(background, window, l.fieldLeft, 0, width, 20, l.fieldLeft, 0);
    host.CopyToScreen(l.fieldLeft, 0, width, 20);
}

namespace {

// Undo and Redo show their names in both design layers.
bool NamedInBothLayers(int commandId)
{
    // Besides Undo and Redo, the two layer buttons and number placement also keep their names in
    // Path Design. Every other command shows no name there.
    return commandId == CmdObstacleDesign || commandId == CmdPathDesign || commandId == CmdPlaceNumbers || commandId == CmdUndo ||
           commandId == CmdRedo;
}

// Gives the name shown above a hovered button. Ids not listed here go to ObstacleKindName, and
// when the result is null ShowHoverLabel just clears the strip.
const char* HoverName(int commandId)
{
    switch (commandId) {
    case CmdNone:
        return "";
    case CmdObstacleDesign:
        return "Obstacle Design";
    case CmdPathDesign:
        return "Path Design";
    case CmdPlaceNumbers:
        return "Place increasing obstacle path numbers";
    case CmdUndo:
        return "Undo";
    case CmdRedo:
        return "Redo";
    default:
        return ObstacleKindName(commandId);  // 532 to 544, else nullptr
    }
}

}  // namespace

// Resets the panel to the built-in table with no button pointed at. The layout is marked dirty, so
// the first ButtonRect places the side column.
void FillPanel(ToolPanel& panel)
{
    std::memcpy(panel.buttons, kInitialButtons, sizeof(kInitialButtons));
    panel.count = kInitialCount;
    panel.pointed = kNoButton;
    panel.layoutDirty = 1;
}

// Places the side column from the top, starting 20 pixels below fieldTop. Each visible side button
// with x above 0 and y not below 0 takes the running top. The top then grows by the spacing plus
// the button's height, and by 5 more when a separator follows. With fieldTop 0: Setup gets 20,
// Green Backgr. 50, the separator 85 (80 plus 5), New Design 96. Hidden buttons take no space.
void Editor::LayOutPanel()
{
    panel.layoutDirty = 0;
    panel.spacing = 6;
    int top = view.m_layout.fieldTop + 20;
    for (int i = 0; i < panel.count; ++i) {
        PanelButton& b = panel.buttons[i];
        if (b.placement != SideColumn || !b.visible || b.y < 0 || b.x <= 0)
            continue;
        b.y = top;
        top += panel.spacing + StyleHeight(b);
        if (i + 1 < panel.count && panel.buttons[i + 1].style == Separator)
            top += 5;
    }
}

// Side-column buttons use their laid-out x and y. Their widths are 140 for a separator, 130 for a
// wide button and 36 otherwise. Every top-row button sits at y 20 and is 24 tall.
void Editor::ButtonRect(int index, int& left, int& top, int& width, int& height)
{
    if (panel.layoutDirty)
        LayOutPanel();
    const PanelButton& b = panel.buttons[index];
    if (b.placement == SideColumn) {
        left = b.x;
        top = b.y;
        width = b.style == Separator ? 140 : (b.style == Wide ? 130 : 36);
        height = StyleHeight(b);
        return;
    }
    const int fieldLeft = view.m_layout.fieldLeft;
    top = 20;
    height = 24;
    // Wide top-row buttons sit in 120-pixel columns starting 165 pixels right of the field. For
    // example, Black Dash at column 2 starts at fieldLeft + 405 and is 105 wide.
    if (b.style == Wide) {
        left = fieldLeft + 165 + b.x * 120;
        width = 105;
    } else if (b.x < 0) {
        // Counted from the right end of the row: the last button ends 8
        // pixels from the window's right edge, 42 pixels apart as the others.
        left = view.m_layout.clientWidth + b.x * 42 - 2;
        width = 36;
    } else {
        // Icons are 42 pixels apart. From column 2 on they get 30 more, and the text tool 10
        // beyond that, so KindJump at column 2 starts at fieldLeft + 114. CmdPlaceNumbers shares
        // column 2, but ShowModeButtons never shows it together with the obstacle kinds.
        left = fieldLeft + b.x * 42;
        if (b.x > 1)
            left += 30;
        if (b.commandId == KindText)
            left += 10;
        width = 36;
    }
}

int Editor::HitTestPanel(int px, int py)
{
    for (int i = 0; i < panel.count; ++i) {
        if (!panel.buttons[i].visible)
            continue;
        int left, top, width, height;
        ButtonRect(i, left, top, width, height);
        // Strict comparisons mean a point exactly on a button's edge hits nothing. The first
        // visible button in table order wins. Its left edge is kept in pointedX to place the hover
        // name.
        if (left < px && px < left + width && top < py && py < top + height) {
            panel.pointedX = left;
            return i;
        }
    }
    return kNoButton;
}

// A hidden button draws nothing, though with toScreen its area of the window is still copied out.
void Editor::DrawButton(int index, bool toScreen)
{
    const PanelButton& b = panel.buttons[index];
    int left, top, width, height;
    ButtonRect(index, left, top, width, height);
    if (!b.visible) {
        if (toScreen)
            host.CopyToScreen(left, top - 4, width + 2, height + 8);
        return;
    }
    // The background is restored 4 pixels above and below and 2 pixels wider than the button. A
    // button drawn 2 pixels lower when checked therefore leaves no trace at its old place.
    CopyRegion(background, window, left, top - 4, width + 2, height + 8, left, top - 4);
    int t = top;
    if (b.style == Separator) {
        const int factors[4] = {220, 150, 70, 20};
        for (int k = 0; k < 4; ++k)
            ShadeRow(window, left, left + width, top + k, factors[k]);
    } else {
        // A checked button is drawn 2 pixels lower to look pressed. The copy to the screen starts
        // from the shifted top, so it covers the drawing.
        if (b.checked)
            t = top + 2;
        DrawButtonBar(bank, window, left, t, width, height, b.checked != 0, b.hovered != 0);
        BlitKeyedResource(bank, b.bitmapId, window, left + 5, t + 2, b.hovered != 0, b.enabled != 0);
        if (b.style == Wide)
            DrawSurfaceText(window, 13, false, b.enabled ? kLabelWhite : kLabelGrey, left + 30, t + 4,
                            QString::fromLatin1(b.label));
    }
    if (toScreen)
        host.CopyToScreen(left, t - 4, width + 2, height + 8);
}

void Editor::DrawPanel()
{
    // Every button is drawn into the window surface with toScreen false, so nothing is copied to
    // the screen button by button here.
    SurfacePass pass(window);
    for (int i = 0; i < panel.count; ++i)
        DrawButton(i, false);
}

// Visibility is set for the current layer before anything is selected. The path-style radio is
// selected only when the path slot is within kPathCount. The hide-distances flag is cleared, and
// the side column is laid out last.
void Editor::InitPanel()
{
    ShowModeButtons();
    SelectButton(design.m_nDesignLayer == ObstacleDesign ? 4 : 407);
    design.m_bHideDistances = 0;
    const int slot = design.m_nPathSlot;
    if (slot >= 0 && slot < kPathCount)
        SelectButton(kPathButtons[slot]);
    if (design.m_bGrassBackground)
        SelectButton(CmdGreenBackground);
    ShowNothingSelected();
    LayOutPanel();
}

int Editor::PanelPointerMove(int px, int py)
{
    const int hit = HitTestPanel(px, py);
    // When the pointer moves off a button, that button loses its hover and a held push button pops
    // up. It is then redrawn.
    if (hit != panel.pointed && panel.pointed != kNoButton) {
        PanelButton& previous = panel.buttons[panel.pointed];
        if (previous.behaviour == Push && previous.checked)
            previous.checked = 0;  // a held push button lets go when the pointer leaves it
        previous.hovered = 0;
        DrawButton(panel.pointed, true);
    }
    panel.pointed = hit;
    if (hit == kNoButton) {
        EditSession* session = host.Session();
        // The hover strip is cleared only once, when the pointer first leaves every button,
        // because m_nHoverButton is reset to 0.
        if (session && session->m_nHoverButton != 0) {
            session->m_nHoverButton = 0;
            ClearHoverStrip();
        }
        return 0;
    }
    PanelButton& b = panel.buttons[hit];
    // The hover redraw and the name happen only on entering a button, not on each move inside it.
    if (!b.hovered) {
        b.hovered = 1;
        DrawButton(hit, true);
        ShowHoverLabel(b.commandId, panel.pointedX);
    }
    return 1;
}

void Editor::ShowHoverLabel(int commandId, int buttonLeft)
{
    EditSession* session = host.Session();
    // Does nothing without a session, or when the strip already shows this command's name.
    if (!session || commandId == session->m_nHoverButton)
        return;
    session->m_nHoverButton = commandId;
    if (design.m_nDesignLayer == PathDesign && !NamedInBothLayers(commandId)) {
        ClearHoverStrip();
        return;
    }
    const char* name = HoverName(commandId);
    if (!name) {
        ClearHoverStrip();
        return;
    }
    const QString text = QString::fromLatin1(name);
    const int w = MeasureSurfaceText(window, 12, true, text);
    const ViewLayout& l = view.m_layout;
    // The name is centred 18 pixels in from the button's left edge, the middle of a 36-wide icon,
    // and Obstacle Design's name starts at the field's left edge. The name is then kept inside the
    // window: with w 60 over Redo at clientWidth - 44, x would be clientWidth - 56 and end 4
    // pixels past the edge, so it becomes clientWidth - 60.
    int x = commandId == CmdObstacleDesign ? l.fieldLeft : buttonLeft + 18 - w / 2;
    if (x + w > l.clientWidth)
        x = l.clientWidth - w;  // the name of the last button stays inside the window
    const int width = HoverStripWidth();
    CopyRegion(background, window, l.fieldLeft, 0, width, 20, l.fieldLeft, 0);
    DrawSurfaceText(window, 12, true, kHoverYellow, x, 2, text);
    host.CopyToScreen(l.fieldLeft, 0, width, 20);
}

// Releases the other checked radio buttons of the group of button `index`.
void Editor::ReleaseRadioGroup(int index)
{
    // Only radio buttons of the same group are released, and each one is redrawn. Checked toggles
    // or push buttons in that group stay as they are.
    const int group = panel.buttons[index].group;
    for (int j = 0; j < panel.count; ++j) {
        PanelButton& other = panel.buttons[j];
        if (j != index && other.checked && other.behaviour == Radio && other.group == group) {
            other.checked = 0;
            DrawButton(j, true);
        }
    }
}

// Does nothing when no button is pointed at or the button is disabled. A radio releases its group
// and is checked, a toggle flips, and a push button is held checked until it is released or the
// pointer leaves.
int Editor::PanelButtonDown()
{
    if (panel.pointed == kNoButton)
        return 0;
    const int index = panel.pointed;
    PanelButton& b = panel.buttons[index];
    if (!b.enabled)
        return 0;
    if (b.behaviour == Radio)
        ReleaseRadioGroup(index);
    if (b.behaviour == Toggle)
        b.checked = !b.checked;
    else if (b.behaviour == Push || b.behaviour == Radio)
        b.checked = 1;
    DrawButton(index, true);
    const int commandId = b.commandId;
    // Top-row buttons of every behaviour dispatch ToolEvent on the press. Side-column toggles and
    // radios dispatch CommandEvent here, and side-column push buttons do so in PanelButtonUp.
    if (b.placement == TopRow) {
        Dispatch(commandId, ToolEvent);
        return 1;
    }
    if (b.behaviour == Toggle || b.behaviour == Radio)
        Dispatch(commandId, CommandEvent);
    return 1;  // side-column push buttons act on release
}

int Editor::PanelButtonUp()
{
    if (panel.pointed == kNoButton)
        return 0;
    const int index = panel.pointed;
    PanelButton& b = panel.buttons[index];
    if (!b.enabled)
        return 0;
    // A held push button pops up on release. Only side-column push buttons dispatch from here.
    if (b.behaviour == Push && b.checked) {
        b.checked = 0;
        DrawButton(index, true);
    }
    if (b.placement == TopRow)
        return 1;
    if (b.behaviour == Push)
        Dispatch(b.commandId, CommandEvent);
    return 1;
}

void Editor::ShowModeButtons()
{
    // Every id from KindJump to KindText is shown only in Obstacle Design. Number placement and
    // the path-style buttons are shown only in Path Design. Their hover is reset, and the whole
    // view is invalidated instead of drawing each button.
    const bool obstacles = design.m_nDesignLayer == ObstacleDesign;
    for (int i = 0; i < panel.count; ++i) {
        PanelButton& b = panel.buttons[i];
        const int id = b.commandId;
        if (id >= KindJump && id <= KindText) {
            b.visible = obstacles ? 1 : 0;
            b.hovered = 0;
        } else if (id == CmdPlaceNumbers || PathSlotOfCommand(id) >= 0) {
            b.visible = obstacles ? 0 : 1;
            b.hovered = 0;
        }
    }
    host.InvalidateView();
}

// An unknown id does nothing. Selecting a radio releases the rest of its group first. Unlike a
// press, no command is dispatched.
void Editor::SelectButton(int id)
{
    const int index = FindButton(id);
    if (index < 0)
        return;
    PanelButton& b = panel.buttons[index];
    if (b.behaviour == Radio)
        ReleaseRadioGroup(index);
    b.checked = 1;
    DrawButton(index, true);
}

// Unchecks only this button: its group is left alone, and no command is dispatched.
void Editor::UncheckButton(int id)
{
    const int index = FindButton(id);
    if (index < 0)
        return;
    panel.buttons[index].checked = 0;
    DrawButton(index, true);
}

int Editor::IsButtonChecked(int id)
{
    const int index = FindButton(id);
    // An id not in the panel reads as unchecked, and in IsButtonEnabled as disabled.
    return index < 0 ? 0 : panel.buttons[index].checked;
}

int Editor::IsButtonEnabled(int id)
{
    const int index = FindButton(id);
    return index < 0 ? 0 : panel.buttons[index].enabled;
}

// Redraws even when the state is unchanged. SetEnabled in the undo commands checks first to avoid
// that.
void Editor::EnableButton(int id, bool on)
{
    const int index = FindButton(id);
    if (index < 0)
        return;
    panel.buttons[index].enabled = on ? 1 : 0;
    DrawButton(index, true);
}
