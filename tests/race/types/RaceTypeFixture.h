#pragma once

#include "engine/core/SceneObject.h"
#include "engine/ui/UIRoot.h"
#include "race/flow/Chapter.h"
#include "race/flow/ChapterVariant.h"
#include "race/flow/GameManager.h"
#include "race/flow/RaceModeSeam.h"
#include "race/racers/RaceFixture.h"
#include "race/racers/RacerPlayer.h"
#include "race/services/RaceHudServices.h"
#include "race/types/GameType.h"
#include "support/ScopedService.h"

#include <functional>
#include <string>

#include <memory>
#include <vector>

namespace race_test {

// A game mode racing one race type, balanced for car level 0.
class TypeMode : public Module::Core::RaceModeSeam {
public:
    Module::Core::GameType* CurrentGameType() const override { return type; }
    int RequiredCarLevel() const override { return 0; }
    Module::Core::GameType* type = nullptr;
};

// A race type on a track variant of its own, in a mode made current, with the player owning the classic car.
class RaceTypeFixture : public RaceFixture {
protected:
    void SetUp() override {
        RaceFixture::SetUp();
        track.id = 900;
        variant.id = 9001;
        variant.main = &track;
        Module::Core::RaceModeSeam::current = &typeMode;
        Module::Core::RacerPlayer::Current().car = &OwnedCar(ClassicCarId, 100);
    }
    void TearDown() override {
        Module::Core::RaceModeSeam::current = nullptr;
        RaceFixture::TearDown();
    }

    void Race(Module::Core::GameType& type) {
        typeMode.type = &type;
        type.chapter = &variant;
    }

    // A table of checkpoint shares for every speed profile.
    void SetTimeTable(float totalTime, const std::vector<float>& percents) {
        for (Module::Chapters::ScorePerLevel* table : {&track.mediumTimes, &track.fastTimes, &track.veryFastTimes}) {
            table->totalTime = totalTime;
            table->checkpoints.clear();
            for (float percent : percents) {
                table->checkpoints.push_back({0.0f, percent});
            }
        }
    }

    // A game manager with its UI root, as its template has it.
    static Module::Core::GameManager& CreateManager() {
        engine::SceneObject& object = engine::SceneObject::Create("GameManager");
        engine::SceneObject& root = engine::SceneObject::Create("UI Root");
        root.GetTransform().SetParent(&object.GetTransform(), false);
        root.AddComponent<engine::UIRoot>();
        return object.AddComponent<Module::Core::GameManager>();
    }

    Module::Chapters::Chapter track;
    Module::Chapters::ChapterVariant variant;
    TypeMode typeMode;
};

// The HUD as the race types reach it: whether the explanation overlay is there, and what was asked of it.
class RecordingHud : public Module::Core::RaceHudServices {
public:
    void OpenCounter(float delay, std::function<void()> onCounted) override {
        counterDelays.push_back(delay);
        counted = std::move(onCounted);
    }
    bool GameTypeTutorialOpen() override { return overlay; }
    void StartGameTypeTutorial(bool withLetterBoxes, std::function<void()>) override {
        tutorials.push_back(withLetterBoxes);
    }
    void ShowIngameMenu() override { ++ingameMenus; }

    bool overlay = false;
    std::vector<float> counterDelays;
    std::function<void()> counted;
    std::vector<bool> tutorials;
    int ingameMenus = 0;
};

} // namespace race_test
