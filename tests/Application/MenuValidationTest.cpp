/*
 * Checks the rules that enable, retitle and tick menu items by handing validateMenuItem a tag and
 * a hand-filled MenuState, then comparing the enabled, title or checked field of the answer. No
 * menu or document is created: each test begins with the state stateOf builds for one situation
 * and changes single fields before asking. Two tables carry the bulk of the checks, one for the
 * enabled flag in five situations, the other for the title after one change. The remaining tests
 * walk a single state through several changes, so their later expectations depend on the earlier
 * assignments.
 */
#include "Application/MenuValidation.h"

#include "Application/MenuItemTag.h"
#include "Objects/CastKind.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Playing and Exporting also have an open document and a selected sprite, so where their
// expectation differs from that of Selection, playback or export is the cause.
enum class Situation
{
    NoDocument,
    Document,
    Selection,
    Playing,
    Exporting
};

// Builds the starting state of a situation. Fields not assigned here keep what MenuState itself
// gives them, and tests set those they need afterwards.
MenuState stateOf(Situation situation)
{
    MenuState state;
    state.documentOpen = situation != Situation::NoDocument;
    state.spriteSelected = situation == Situation::Selection || situation == Situation::Playing ||
                           situation == Situation::Exporting;
    // The kind goes with the selection: -1 when no sprite is selected. A sphere is not a 3DS
    // model, so the surface forms of Paste and Delete stay out of play until a test changes the
    // kind.
    state.selectedKind = state.spriteSelected ? kCastKindSphere : -1;
    state.playing = situation == Situation::Playing;
    state.exporting = situation == Situation::Exporting;
    // Both clipboard conditions hold in each situation, even without a document, which is why the
    // Paste row below expects true in its first column. Tests of the clipboard rules turn these
    // off one at a time.
    state.spriteClipboard = true;
    state.pasteboardHoldsSprite = true;
    return state;
}

// One row of expectations for a tag. The vector needs an entry for each of the five situations,
// since the test indexes it without a bounds check.
struct EnablingCase
{
    int tag;
    // Appears only in the failure message, so the wording is free and two rows may share it.
    const char* item;
    // Enabled without a document, with one, with a selected sprite, while playing, while exporting.
    std::vector<bool> enabled;
};

// For example, 2007 reads false, true, true, false, false: it needs a document, doesn't need a
// sprite, and is off during playback and export. Rows that are true in all five columns, such as
// 10010, must stay enabled even while exporting.
const EnablingCase kEnablingCases[] = {
    {1001, "About", {true, true, true, true, false}},
    {2001, "New", {true, true, true, true, false}},
    {2002, "Open", {true, true, true, true, false}},
    {2005, "Save", {false, true, true, true, false}},
    {2006, "Save As", {false, true, true, true, false}},
    {2007, "Export Movie", {false, true, true, false, false}},
    {2008, "Export Image Sequence", {false, true, true, false, false}},
    {2009, "Purge", {false, true, true, true, false}},
    {2011, "Save Sprite", {false, false, true, true, false}},
    {3003, "Cut", {false, false, true, true, false}},
    {3004, "Copy", {false, false, true, true, false}},
    {3005, "Paste (sprite on the pasteboard)", {true, true, true, true, false}},
    {3006, "Delete", {false, false, true, true, false}},
    {4003, "New Cube", {false, true, true, true, false}},
    {4032, "Import Sound", {false, true, true, true, false}},
    {4009, "inert new-object tag", {true, true, true, true, true}},
    {4019, "3D text morphing", {true, true, true, true, true}},
    {7001, "Play/Stop", {false, true, true, true, false}},
    {7002, "Play from the start", {false, true, true, false, false}},
    {7007, "Next key frame", {false, false, true, true, false}},
    {7009, "Insert Frames", {false, true, true, false, false}},
    {7010, "Delete Frames", {false, true, true, false, false}},
    {7011, "Allow interactivity", {false, true, true, true, false}},
    {7012, "Remote (none installed)", {false, false, false, false, false}},
    {7103, "Key-frame item", {false, false, true, true, false}},
    {5005, "Show Selected Sprite Only", {true, true, true, true, false}},
    {8001, "Timeline", {false, true, true, true, false}},
    {8005, "Show Inspector (separate windows)", {false, true, true, true, false}},
    {8008, "Full Screen", {false, true, true, true, false}},
    {8010, "Inspector drawer", {true, true, true, true, true}},
    {9005, "View camera", {false, true, true, true, false}},
    {9500, "Grid", {false, true, true, true, false}},
    {10002, "Sprite item", {false, false, true, true, false}},
    {10016, "Sprite item", {false, false, true, true, false}},
    {10010, "tag without a rule", {true, true, true, true, true}},
};

TEST(MenuValidationTest, EnablesItemsByDocumentSelectionPlaybackAndExport)
{
    // This order must match both the names below and the columns of the table. With i = 3 the
    // state is Playing, the name is "playing" and the fourth column is read.
    const Situation situations[] = {Situation::NoDocument, Situation::Document, Situation::Selection,
                                    Situation::Playing, Situation::Exporting};
    const char* const names[] = {"no document", "document", "selection", "playing", "exporting"};
    for (const EnablingCase& item : kEnablingCases) {
        for (size_t i = 0; i < std::size(situations); ++i) {
            // A failed expectation does not stop the loops, so one run reports all the wrong
            // combinations, each with its tag, item and situation.
            EXPECT_EQ(MenuValidation::validateMenuItem(item.tag, stateOf(situations[i])).enabled,
                      item.enabled[i])
                << item.tag << " " << item.item << " with " << names[i];
        }
    }
}

TEST(MenuValidationTest, WithoutASpriteClipboardCutCopyAndPasteOfSpritesAreDisabled)
{
    // The sprite stays selected throughout, so the disabled items can be put down to the clipboard
    // flag alone.
    MenuState state = stateOf(Situation::Selection);
    state.spriteClipboard = false;
    for (int tag : {MenuItemTag::kCut, MenuItemTag::kCopy, MenuItemTag::kPaste})
        EXPECT_FALSE(MenuValidation::validateMenuItem(tag, state).enabled) << tag;
    // Delete puts nothing on a clipboard, so it must stay enabled in the very state that disables
    // the other three.
    EXPECT_TRUE(MenuValidation::validateMenuItem(MenuItemTag::kDelete, state).enabled);

    // spriteClipboard is still false here. Copy becomes available again only through the surface
    // fields, which shows that the two kinds of copy are judged separately.
    state.selectionCopiesSurfaces = true;
    state.selectedSurfaces = 1;
    EXPECT_TRUE(MenuValidation::validateMenuItem(MenuItemTag::kCopy, state).enabled)
        << "surfaces have their own pasteboard";
}

TEST(MenuValidationTest, PasteNeedsSpriteDataOnThePasteboard)
{
    MenuState state = stateOf(Situation::Selection);
    // spriteClipboard stays true, so this covers the other condition of Paste: the data on the
    // pasteboard.
    state.pasteboardHoldsSprite = false;
    EXPECT_FALSE(MenuValidation::validateMenuItem(MenuItemTag::kPaste, state).enabled);
    // The selected kind is still the sphere of stateOf, so having a surface to paste is not
    // enough.
    state.pasteboardHoldsSurface = true;
    EXPECT_FALSE(MenuValidation::validateMenuItem(MenuItemTag::kPaste, state).enabled)
        << "a surface pastes only onto a 3DS model";
    // Changing the kind is the only step between the refusal above and the acceptance below. The
    // title must change too, since the same item now pastes surfaces.
    state.selectedKind = kCastKind3DSModel;
    const MenuItemValidation paste = MenuValidation::validateMenuItem(MenuItemTag::kPaste, state);
    EXPECT_TRUE(paste.enabled);
    EXPECT_EQ(paste.title, "Paste Surfaces");
}

// One expected title, reached by applying a change to a state with a selected sphere. An empty
// change tests the title of that starting state.
struct TitleCase
{
    const char* name;
    int tag;
    std::function<void(MenuState&)> change;
    const char* title;
};

TEST(MenuValidationTest, RetitlesTheItemsThatToggle)
{
    // Titles are compared as whole strings, including the tab and the key name after it in the
    // Play and Stop entries.
    const TitleCase cases[] = {
        {"stopped", MenuItemTag::kPlayStop, [](MenuState&) {}, "Play\tSpace"},
        {"playing", MenuItemTag::kPlayStop, [](MenuState& s) { s.playing = true; }, "Stop\tSpace"},
        {"copy", MenuItemTag::kCopy, [](MenuState&) {}, "Copy"},
        {"one surface to copy", MenuItemTag::kCopy,
         [](MenuState& s) {
             // The count picks the wording: 1 gives the singular "Copy Surface", 2 in the next
             // case gives the plural.
             s.selectionCopiesSurfaces = true;
             s.selectedSurfaces = 1;
         },
         "Copy Surface"},
        {"surfaces to copy", MenuItemTag::kCopy,
         [](MenuState& s) {
             s.selectionCopiesSurfaces = true;
             s.selectedSurfaces = 2;
         },
         "Copy Surfaces"},
        {"surfaces of an extrusion are not cut", MenuItemTag::kCut,
         [](MenuState& s) {
             // The same two fields that turn Copy into "Copy Surfaces" must leave Cut alone,
             // because the selected kind is not a 3DS model.
             s.selectionCopiesSurfaces = true;
             s.selectedSurfaces = 2;
         },
         "Cut"},
        {"surfaces of a model", MenuItemTag::kDelete,
         [](MenuState& s) {
             // Delete takes its surface title from the kind and the count. selectionCopiesSurfaces
             // is not set here, so the title must not depend on it.
             s.selectedKind = kCastKind3DSModel;
             s.selectedSurfaces = 3;
         },
         "Delete Surfaces"},
        {"windowed", MenuItemTag::kFullScreen, [](MenuState&) {}, "Full Screen"},
        {"full screen", MenuItemTag::kFullScreen, [](MenuState& s) { s.fullScreen = true; }, "Normal Size"},
        {"one view", MenuItemTag::kResetView, [](MenuState& s) { s.optionKeyDown = true; },
         "Reset Current View"},
        {"four views with Option", MenuItemTag::kResetView,
         [](MenuState& s) {
             // With one view, Option alone gives "Reset Current View". Once four views are shown,
             // the same key gives the title for all of them.
             s.optionKeyDown = true;
             s.fourViews = true;
         },
         "Reset 4 Views"},
        {"filled", MenuItemTag::kPolygonMode, [](MenuState&) {}, "Polygon WireFrame"},
        {"wire frame", MenuItemTag::kPolygonMode, [](MenuState& s) { s.workingViewWireframe = true; },
         "Polygon Fill"},
        {"four views", MenuItemTag::kOneOrFourViews, [](MenuState& s) { s.fourViews = true; }, "1 View"},
        {"icon shown", MenuItemTag::kCameraIcon, [](MenuState& s) { s.showCameraIcon = true; },
         "Hide Camera Icon"},
        {"grid off", MenuItemTag::kGrid, [](MenuState&) {}, "Show Grid"},
        {"grid on", MenuItemTag::kGrid, [](MenuState& s) { s.workingViewGridOn = true; }, "Hide Grid"},
        {"grid with Command", MenuItemTag::kGrid,
         [](MenuState& s) {
             // The grid is on, which by itself would give "Hide Grid", so this case shows that the
             // Command key takes precedence over the toggle.
             s.workingViewGridOn = true;
             s.commandKeyDown = true;
         },
         "Edit Grid..."},
    };
    for (const TitleCase& item : cases) {
        // A new state for each case keeps one change from leaking into the next.
        MenuState state = stateOf(Situation::Selection);
        item.change(state);
        EXPECT_EQ(MenuValidation::validateMenuItem(item.tag, state).title, item.title) << item.name;
    }
}

TEST(MenuValidationTest, ChecksTheStateItems)
{
    MenuState state = stateOf(Situation::Document);
    // Camera 4 must tick tag 9005. The neighbouring tag 9004 is asked in the same state, to show
    // that only the matching view is ticked.
    state.workingViewCamera = 4;
    EXPECT_EQ(MenuValidation::validateMenuItem(9005, state).checked, true);
    EXPECT_EQ(MenuValidation::validateMenuItem(9004, state).checked, false);
    state.allowInteractivity = true;
    EXPECT_EQ(MenuValidation::validateMenuItem(MenuItemTag::kAllowInteractivity, state).checked, true);

    // The inspector item shows whether the inspector is on screen, in whichever layout.
    EXPECT_EQ(MenuValidation::validateMenuItem(MenuItemTag::kInspectorDrawer, state).checked, false);
    state.inspectorShown = true;
    EXPECT_EQ(MenuValidation::validateMenuItem(MenuItemTag::kInspectorDrawer, state).checked, true);
    // One-window mode stays on for the checks that follow. It is expected to disable the separate
    // inspector window's item although the document is open.
    state.oneWindow = true;
    EXPECT_FALSE(MenuValidation::validateMenuItem(MenuItemTag::kInspectorWindow, state).enabled)
        << "in one window the inspector is a column, which the Inspector item opens and closes";
    EXPECT_EQ(MenuValidation::validateMenuItem(MenuItemTag::kShowSelectedSpriteOnly, state).checked, false);
    state.showSelectedSpriteOnly = true;
    EXPECT_EQ(MenuValidation::validateMenuItem(MenuItemTag::kShowSelectedSpriteOnly, state).checked, true);
    // All three remote flags go on together, so this covers the case where the item is both
    // enabled and ticked. It does not tell which flag governs which result.
    state.remoteControllerExists = state.remoteInstalled = state.remoteActive = true;
    const MenuItemValidation remote = MenuValidation::validateMenuItem(MenuItemTag::kUseRemoteControl, state);
    EXPECT_TRUE(remote.enabled);
    EXPECT_EQ(remote.checked, true);
}

} // namespace
