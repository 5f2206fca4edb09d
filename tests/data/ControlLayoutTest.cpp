/*
 * Checks how touch control layouts and the button opacity are stored in one shared layout file.
 * Each touch scheme has a key for the user's layout and another for the default one, and the
 * gamepad scheme has none. The tests write through PlayerDB and then read the file past it with
 * SaveFileStore or the file system, which separates what is on disk from what the running game
 * remembers. RestartEngine() begins a new run on the same folder, and only then is the opacity
 * read from the file again.
 */
#include "PlayerDataTest.h"
#include "engine/core/Json.h"

namespace {

using data_test::PlayerDataTest;
using engine::Json;

// One touch scheme with the two keys expected for it, the user's and the default's.
struct SchemeCase {
    ControlScheme scheme;
    const char* userKey;
    const char* defaultKey;
};

class SchemeKeyTest : public PlayerDataTest, public testing::WithParamInterface<SchemeCase> {};

TEST_P(SchemeKeyTest, EachTouchSchemeKeepsItsLayoutsUnderItsOwnKeys) {
    const SchemeCase& c = GetParam();
    EXPECT_STREQ(PlayerDB::SchemeKey(c.scheme, false), c.userKey);
    EXPECT_STREQ(PlayerDB::SchemeKey(c.scheme, true), c.defaultKey);

    ButtonMap button;
    button.id = 3;
    button.coord = {120.5f, -40.25f};
    button.size = {96, 80};
    button.enabled = true;
    // The user's layout goes in alone first: if both kinds shared a key, the two checks that
    // follow would find a default layout.
    PlayerDB::SetControlScheme(c.scheme, {button, ButtonMap{}}, false);
    EXPECT_FALSE(PlayerDB::IsDefaultControlSchemeExists(c.scheme));
    EXPECT_FALSE(PlayerDB::LoadControlScheme(c.scheme, true));
    PlayerDB::SetControlScheme(c.scheme, {ButtonMap{}}, true);
    EXPECT_TRUE(PlayerDB::IsDefaultControlSchemeExists(c.scheme));

    const auto layout = PlayerDB::LoadControlScheme(c.scheme, false);
    ASSERT_TRUE(layout);
    // The one-button default was written after the user's two buttons, so a size of 2 shows that
    // it did not replace them.
    ASSERT_EQ(layout->size(), 2u);
    // Comparing the JSON forms covers every field that is stored.
    EXPECT_EQ(Json((*layout)[0]), Json(button));
    const Json stored = engine::SaveFileStore(PlayerDB::SCHEME_SETTINGS()).Load(c.userKey).value.value_or(Json());
    // 120.5 and -40.25 have exact float values, so they come back equal to these literals. A
    // number such as 0.1 would not.
    EXPECT_EQ(
        stored[0],
        (Json{
            {"id", 3}, {"coord", {{"x", 120.5}, {"y", -40.25}}}, {"size", {{"x", 96}, {"y", 80}}}, {"enabled", true}}));
}

// The keys are written out because they are names inside saved files: a changed key would leave a
// player's stored layout unfound. The manual button keys end in _n, unlike the others.
INSTANTIATE_TEST_SUITE_P(PlayerDB, SchemeKeyTest,
                         testing::Values(SchemeCase{ControlScheme::ButtonsAuto, "auto_sc", "auto_def_sc"},
                                         SchemeCase{ControlScheme::ButtonsManual, "manual_sc_n", "manual_def_sc_n"},
                                         SchemeCase{ControlScheme::TiltManual, "tiltManual_sc", "tiltManual_def_sc"},
                                         SchemeCase{ControlScheme::TiltAuto, "tiltAuto_sc", "tiltAuto_def_sc"},
                                         SchemeCase{ControlScheme::WheelAuto, "wheelAuto_sc", "wheelAuto_def_sc"},
                                         SchemeCase{ControlScheme::WheelManual, "wheelManual_sc",
                                                    "wheelManual_def_sc"}));

TEST_F(PlayerDataTest, TheGamepadSchemeNeverTouchesTheLayoutFile) {
    // A null key means the scheme has no place in the file, so saving is a no-op and loading gives
    // nothing, for both kinds of layout.
    EXPECT_EQ(PlayerDB::SchemeKey(ControlScheme::Gamepad, false), nullptr);
    PlayerDB::SetControlScheme(ControlScheme::Gamepad, {ButtonMap{}}, false);
    PlayerDB::SetControlScheme(ControlScheme::Gamepad, {ButtonMap{}}, true);
    EXPECT_FALSE(PlayerDB::LoadControlScheme(ControlScheme::Gamepad, false));
    EXPECT_FALSE(PlayerDB::IsDefaultControlSchemeExists(ControlScheme::Gamepad));
    EXPECT_FALSE(std::filesystem::exists(Folder() / PlayerDB::SCHEME_FILE));
}

TEST_F(PlayerDataTest, AnEmptyLayoutIsNotStored) {
    PlayerDB::SetControlScheme(ControlScheme::TiltAuto, {}, false);
    // The file is not even created, so the raw read has nothing to return either.
    EXPECT_FALSE(std::filesystem::exists(Folder() / PlayerDB::SCHEME_FILE));
    EXPECT_FALSE(PlayerDB::LoadSchemeRawBytes());
}

TEST_F(PlayerDataTest, TheOpacityIsFiftyUntilChangedAndReadOncePerRun) {
    EXPECT_EQ(PlayerDB::GetSchemeOpacity(), PlayerDB::defaultButtonOpacity);
    PlayerDB::ChangeSchemeOpacity(80);
    EXPECT_EQ(PlayerDB::GetSchemeOpacity(), 80);
    // The change reaches memory and file together: the line above reads the remembered value, this
    // one the stored value.
    EXPECT_EQ(engine::SaveFileStore(PlayerDB::SCHEME_SETTINGS()).Load<int>(PlayerDB::OpacityKey).value, 80);

    // The next run reads the stored value once; later changes to the file are not read again.
    RestartEngine();
    EXPECT_EQ(PlayerDB::GetSchemeOpacity(), 80);
    // This write goes round PlayerDB, so the 80 it already read stays in force.
    engine::SaveFileStore(PlayerDB::SCHEME_SETTINGS()).Save(PlayerDB::OpacityKey, 10);
    EXPECT_EQ(PlayerDB::GetSchemeOpacity(), 80);
}

TEST_F(PlayerDataTest, ResettingTheSchemesDeletesTheFileButKeepsTheOpacityOfThisRun) {
    // The opacity lives in the same file as the layouts, so deleting that file also drops the
    // stored 70.
    PlayerDB::ChangeSchemeOpacity(70);
    PlayerDB::SetControlScheme(ControlScheme::ButtonsAuto, {ButtonMap{}}, true);
    const auto raw = PlayerDB::LoadSchemeRawBytes();
    ASSERT_TRUE(raw);
    // The layout file is plain: the backend reads it for diagnostics.
    EXPECT_NE(engine::ToString(*raw).find("auto_def_sc"), std::string::npos);

    PlayerDB::ResetScheme();
    EXPECT_FALSE(std::filesystem::exists(Folder() / PlayerDB::SCHEME_FILE));
    EXPECT_FALSE(PlayerDB::IsDefaultControlSchemeExists(ControlScheme::ButtonsAuto));
    // The 70 now exists in memory only. After the restart there is no file to read, and the
    // default returns.
    EXPECT_EQ(PlayerDB::GetSchemeOpacity(), 70);
    RestartEngine();
    EXPECT_EQ(PlayerDB::GetSchemeOpacity(), PlayerDB::defaultButtonOpacity);
}

TEST_F(PlayerDataTest, ADamagedLayoutFileIsKeptAsideAndAFreshOneWritten) {
    // The array is never closed, so the text cannot be parsed.
    const engine::Bytes damaged = engine::ToBytes("{\"auto_sc\": [");
    ASSERT_TRUE(engine::AtomicFile::Write(Folder() / PlayerDB::SCHEME_FILE, damaged).Succeeded());
    EXPECT_FALSE(PlayerDB::LoadControlScheme(ControlScheme::ButtonsAuto, false));

    // The first write has to move the damaged file away before it creates a new one. The second
    // finds a good file and must add to it, which is why the layout is still there afterwards and
    // only one file is set aside.
    PlayerDB::SetControlScheme(ControlScheme::ButtonsAuto, {ButtonMap{}}, false);
    PlayerDB::ChangeSchemeOpacity(60);

    EXPECT_TRUE(PlayerDB::LoadControlScheme(ControlScheme::ButtonsAuto, false));
    EXPECT_EQ(engine::SaveFileStore(PlayerDB::SCHEME_SETTINGS()).Load<int>(PlayerDB::OpacityKey).value, 60);
    int aside = 0;
    for (const std::string& name : FolderEntries()) {
        if (name.starts_with(std::string(PlayerDB::SCHEME_FILE) + ".corrupt-")) {
            ++aside;
            // The copy has to match byte for byte, since it is all that remains of the player's
            // layout.
            EXPECT_EQ(engine::AtomicFile::Read(Folder() / name), damaged);
        }
    }
    EXPECT_EQ(aside, 1);
}

TEST_F(PlayerDataTest, AStoredOpacityOutOfItsRangeReadsAsTheDefault) {
    // Stored past PlayerDB, so the range has to be checked on reading.
    engine::SaveFileStore(PlayerDB::SCHEME_SETTINGS()).Save(PlayerDB::OpacityKey, 300);
    EXPECT_EQ(PlayerDB::GetSchemeOpacity(), PlayerDB::defaultButtonOpacity);
}

} // namespace
