#pragma once

#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tween_testing {

// A clean tween manager for each test, stepped by hand with exact binary fractions of a second.
class TweenTest : public ::testing::Test {
protected:
    static constexpr float Frame = 0.25f;

    void SetUp() override { engine::TweenManager::Reset(); }
    void TearDown() override { engine::TweenManager::Reset(); }

    static void Step(int frames = 1, float deltaTime = Frame, engine::UpdateType type = engine::UpdateType::Normal) {
        for (int i = 0; i < frames; ++i) {
            engine::TweenManager::Update(type, deltaTime);
        }
    }

    // A linear float tween on value.
    static engine::Tweener<float>& FloatTween(float& value, float endValue, float duration) {
        auto& tween =
            engine::Tweens::To([&value] { return value; }, [&value](float v) { value = v; }, endValue, duration);
        tween.SetEase(engine::Ease::Linear);
        return tween;
    }

    // Writes every callback of tween into events as "<name> <callback>".
    void Record(engine::Tween& tween, const std::string& name) {
        tween.OnStart([this, name] { events.push_back(name + " start"); })
            .OnPlay([this, name] { events.push_back(name + " play"); })
            .OnPause([this, name] { events.push_back(name + " pause"); })
            .OnStepComplete([this, name] { events.push_back(name + " step"); })
            .OnComplete([this, name] { events.push_back(name + " complete"); })
            .OnRewind([this, name] { events.push_back(name + " rewind"); })
            .OnKill([this, name] { events.push_back(name + " kill"); });
    }

    // The events so far, then forgets them.
    std::vector<std::string> TakeEvents() { return std::exchange(events, {}); }

    std::vector<std::string> events;
};

using Events = std::vector<std::string>;

} // namespace tween_testing
