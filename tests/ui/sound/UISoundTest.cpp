/*
 * Plays UI sounds through the menu system, the sound table and UISound hooks, and checks which
 * voices a null audio device was asked to start and at what gain. SetUp puts clips, a mixer and a
 * small table in place. A test then requests a sound and counts its voices with Heard, which steps
 * a frame first, so each count also moves time on.
 */
#include "ui/sound/UISound.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/render/Camera.h"
#include "support/LogCapture.h"
#include "ui/menus/MenuFixture.h"
#include "ui/sound/UIMenuSoundTrigger.h"
#include "ui/sound/UISoundFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace menu_testing;
using Module::UI::AudioCategory;
using Module::UI::Main;
using Module::UI::MenuAssets;
using Module::UI::PlaySoundTrigger;
using Module::UI::UISound;

namespace {

// A scene with its listener on the main camera, UI clips and the menu-scene sound table, heard by a null device.
class UISoundTest : public UISoundFixture {
protected:
    void SetUp() override {
        UISoundFixture::SetUp();
        SetUpSound({"click", "confirm", "spin", "other"});
        // Adopted under the name that the sfxMixer entry below refers to, with the group that
        // entry asks for.
        auto mixer = std::make_unique<engine::AudioMixer>();
        mixer->AddGroup("SFX");
        engine::Resources::Adopt<engine::AudioMixer>("UIMixer", std::move(mixer));
        // Each entry serves a test: two for GeneralButton to show that the first wins, one with
        // alwaysPlay for the muted setting, one looping without a volume, and a Popup entry that
        // has no clip.
        InstallMenus({}, {{"sfxMixer", {{"mixer", "UIMixer"}, {"group", "SFX"}}},
                          {"sounds",
                           {{{"category", "GeneralButton"}, {"clip", "click"}, {"volume", 0.5}},
                            {{"category", "GeneralButton"}, {"clip", "other"}},
                            {{"category", "ConfirmButton"}, {"clip", "confirm"}, {"alwaysPlay", true}},
                            {{"category", "SlotSpin"}, {"clip", "spin"}, {"loop", true}},
                            {{"category", "Popup"}}}}});
        // Runs once the listener and the assets exist. WithoutAListenerNothingPlays runs it again
        // after the camera is destroyed.
        system->SoundSettings();
    }

    // The step lets sounds requested in the current frame reach the device before they are
    // counted. The count covers the whole test, not just the time since the last call.
    int Heard(const std::string& clip) {
        Step();
        return Started(clip);
    }

    // Searches from the newest voice back, so a clip played several times reports its latest gain.
    // A clip that never started gives -1, which cannot match a gain the tests expect.
    float LastGain(const std::string& clip) {
        const auto& started = device->StartedVoices();
        for (auto voice = started.rbegin(); voice != started.rend(); ++voice) {
            if (voice->clip == clip) {
                return voice->gain;
            }
        }
        return -1.0f;
    }

    static engine::AudioClip* Clip(const char* name) { return engine::Resources::Load<engine::AudioClip>(name); }
};

// One row of the repeat test: the frames between two requests for the same clip, the delay passed
// with the second, and the voices expected in total. The name becomes part of the test's name, so
// it may hold only letters, digits and underscores.
struct RepeatCase {
    const char* name;
    int frames;
    float secondDelay;
    int heard;
};

class UISoundRepeatTest : public UISoundTest, public testing::WithParamInterface<RepeatCase> {};

TEST_P(UISoundRepeatTest, AClipRepeatedWithin50msPlaysOnce) {
    const RepeatCase repeat = GetParam();
    system->PlaySound(Clip("click"), nullptr);
    RunFrames(repeat.frames);
    system->PlaySound(Clip("click"), nullptr, 1.0f, 1.0f, repeat.secondDelay);
    // Long enough for a delayed second request to start before the voices are counted.
    RunSeconds(0.2f);
    EXPECT_EQ(Heard("click"), repeat.heard);
}

// Two frames of 17 ms make 34 ms, inside the 50 ms window, so the repeat is dropped; three make 51
// ms and it plays. In the last row one frame plus the 50 ms delay makes 67 ms, so the delay counts
// towards the gap.
INSTANTIATE_TEST_SUITE_P(Repeats, UISoundRepeatTest,
                         testing::Values(RepeatCase{"afterTwoFramesOf17ms", 2, 0.0f, 1},
                                         RepeatCase{"afterThreeFramesOf17ms", 3, 0.0f, 2},
                                         RepeatCase{"delayedBy50ms", 1, 0.05f, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UISoundTest, ADifferentClipInBetweenLetsTheRepeatThrough) {
    system->PlaySound(Clip("click"), nullptr);
    // All three requests fall in one frame. The second click gets through because another clip was
    // played after the first, not because time has passed.
    system->PlaySound(Clip("other"), nullptr);
    system->PlaySound(Clip("click"), nullptr);
    EXPECT_EQ(Heard("click"), 2);
}

TEST_F(UISoundTest, AVolumeOf001IsSilentAndANegativeOneIsFull) {
    system->PlaySound(Clip("click"), nullptr, 0.01f);
    EXPECT_EQ(Heard("click"), 0);
    // A negative volume is not clamped to silence: it stands for full volume, so the gain is 1.
    system->PlaySound(Clip("other"), nullptr, -3.0f);
    EXPECT_EQ(Heard("other"), 1);
    EXPECT_FLOAT_EQ(LastGain("other"), 1.0f);
}

TEST_F(UISoundTest, TheSoundEffectsSettingMutesOneShotsButNotAlwaysPlayEntries) {
    // With effects off a refused request returns null, so callers cannot count on getting a source
    // back. The ConfirmButton entry is let through by its alwaysPlay flag.
    system->sfx = false;
    EXPECT_EQ(system->PlaySound<Main>(AudioCategory::GeneralButton), nullptr);
    EXPECT_NE(system->PlaySound<Main>(AudioCategory::ConfirmButton), nullptr);
    EXPECT_EQ(Heard("click"), 0);
    EXPECT_EQ(Heard("confirm"), 1);
    system->sfx = true;
    EXPECT_NE(system->PlaySound<Main>(AudioCategory::GeneralButton), nullptr);
    EXPECT_EQ(Heard("click"), 1);
}

TEST_F(UISoundTest, TheTableGivesTheFirstEntryOfACategoryWithItsEffectsMixer) {
    Module::UI::UIAudio* entry = MenuAssets::Instance().GetSound(AudioCategory::GeneralButton);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->clip->Name(), "click");
    ASSERT_NE(entry->mixer.Get(), nullptr);
    EXPECT_EQ(entry->mixer->Name(), "SFX");
    // The table has no LevelUp entry, and a missing category gives null rather than a default
    // sound.
    EXPECT_EQ(MenuAssets::Instance().GetSound(AudioCategory::LevelUp), nullptr);
}

TEST_F(UISoundTest, AnEntryWithoutClipPlaysNothingAndSaysSo) {
    // Has to exist before Play so that it catches the message. The check matches the log text, so
    // rewording that message breaks this test.
    testing_support::LogCapture log;
    EXPECT_EQ(MenuAssets::Instance().GetSound(AudioCategory::Popup)->Play(), nullptr);
    EXPECT_TRUE(log.Contains("clip yok"));
    EXPECT_EQ(system->PlaySound<Main>(AudioCategory::Popup), nullptr);
}

TEST_F(UISoundTest, AHookWithoutOverridePlaysAtTheEntrysOwnVolume) {
    // The 0.9 passed here is not kept: without the override the hook's volume reads -1, and the
    // clip plays at the 0.5 of its table entry.
    UISound<Main> hook(AudioCategory::GeneralButton, PlaySoundTrigger::Custom, 0.9f);
    hook.Play();
    EXPECT_EQ(Heard("click"), 1);
    EXPECT_FLOAT_EQ(LastGain("click"), 0.5f);
    EXPECT_FLOAT_EQ(hook.volume, -1.0f);
}

TEST_F(UISoundTest, ALoopingHookReusesItsSourceAtTheEntrysVolume) {
    UISound<Main> hook(AudioCategory::SlotSpin);
    hook.Play();
    engine::AudioSource* loop = hook.loopSource.Get();
    ASSERT_NE(loop, nullptr);
    EXPECT_TRUE(loop->Loop());
    // Stop(false) silences the loop but keeps its source, so the next Play returns to the same
    // one. Stop(true) gives the source up, and the reference reads null after a step. The volume
    // is 1 because the SlotSpin entry sets none.
    hook.Stop(false);
    EXPECT_FALSE(loop->IsPlaying());
    hook.Play();
    EXPECT_EQ(hook.loopSource.Get(), loop);
    EXPECT_TRUE(loop->IsPlaying());
    EXPECT_FLOAT_EQ(loop->Volume(), 1.0f);
    hook.Stop(true);
    Step();
    EXPECT_EQ(hook.loopSource.Get(), nullptr);
}

TEST_F(UISoundTest, WithoutAListenerNothingPlays) {
    engine::DestroyNow(engine::SceneObject::FindWithTag(engine::Camera::MainCameraTag));
    system->SoundSettings();
    EXPECT_EQ(system->PlaySound(Clip("click"), nullptr), nullptr);
    EXPECT_EQ(Heard("click"), 0);
}

TEST_F(UISoundTest, ATriggerPlaysItsHookWhenItsObjectIsEnabled) {
    engine::SceneObject& holder = engine::SceneObject::Create("Trigger");
    // Kept inactive while the trigger is added and given its hook, since enabling the object is
    // what plays the sound. On an active object that moment would pass before the hook was set.
    holder.SetActive(false);
    auto& trigger = holder.AddComponent<Module::UI::UIMenuSoundTrigger>();
    trigger.sound = UISound<Main>(AudioCategory::GeneralButton, PlaySoundTrigger::OnEnabled);
    holder.SetActive(true);
    EXPECT_EQ(Heard("click"), 1);
}

} // namespace
