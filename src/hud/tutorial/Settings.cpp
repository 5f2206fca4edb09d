/*
 * Reads the tutorial's settings and its film messages from content data. Deserialize turns
 * template and recording names into loaded assets, while the chapter stays an id that Chapter()
 * looks up when asked. Most plain values fall back to what the member already holds, so the
 * defaults in the class survive a missing key.
 */
#include "hud/tutorial/Settings.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "race/flow/ChapterDB.h"
#include "ui/menus/TemplateReference.h"

#include <initializer_list>
#include <utility>

namespace Module::Tutorial {

namespace {

// The named recording; null, with the recording's own reason logged, when it is missing or refused.
Replay::SnapshotSequence* LoadRecording(const engine::Json& data, const char* key) {
    // A missing or empty name means no recording is wanted and gives null without a warning; only
    // a name that fails to load is logged.
    const std::string name = engine::JsonValue(data, key, std::string());
    if (name.empty()) {
        return nullptr;
    }
    Replay::SnapshotSequence* recording = engine::Resources::Load<Replay::SnapshotSequence>(name);
    if (!recording) {
        engine::Log::Warning("The tutorial's recording '{}' ({}) is not there; the film plays without it", name, key);
    }
    return recording;
}

} // namespace

void to_json(engine::Json& data, const TutorialMessage& message) {
    // The keys must stay the same as those from_json reads, or a written message would come back
    // with defaults.
    data = engine::Json{{"msg", message.msg}, {"hold", message.hold}, {"delay", message.delay}};
}

void from_json(const engine::Json& data, TutorialMessage& message) {
    // A missing key resets its field to empty or zero and does not keep what the message held
    // before.
    message.msg = engine::JsonValue(data, "msg", std::string());
    message.hold = engine::JsonValue(data, "hold", 0.0f);
    message.delay = engine::JsonValue(data, "delay", 0.0f);
}

const Chapters::ChapterVariant* Settings::Chapter() const {
    // Any negative id means no chapter and skips the lookup; 0 is looked up like other ids.
    return chapter < 0 ? nullptr : Chapters::ChapterDB::GetChapterVariantById(chapter);
}

bool Settings::Deserialize(const engine::Json& data) {
    cinematic = UI::LoadTemplate(data, "cinematic");
    menu = UI::LoadTemplate(data, "menu");
    chapter = engine::JsonValue(data, "chapter", chapter);
    playerCar = engine::JsonValue(data, "playerCar", playerCar);
    rivalCar = engine::JsonValue(data, "rivalCar", rivalCar);
    playerSnaphots = LoadRecording(data, "playerSnaphots");
    rivalSnapshots = LoadRecording(data, "rivalSnapshots");
    // Emptied first, so reading again replaces the messages and does not append to them; data
    // without the list leaves none.
    welcomeMessages.clear();
    for (const engine::Json& entry : engine::JsonValue(data, "welcomeMessages", engine::Json::array())) {
        welcomeMessages.push_back(entry.get<TutorialMessage>());
    }
    using Text = std::pair<const char*, std::string*>;
    // Pairs each key with the member it fills. A new text needs a row here as well as its member.
    // Since the fallback is the member's own value, settingsMsg keeps its built-in sentence when
    // the data has no such key.
    for (const auto& [key, text] : std::initializer_list<Text>{{"setCtrlScheme", &setCtrlScheme},
                                                               {"steerArrows", &steerArrows},
                                                               {"steerWheel", &steerWheel},
                                                               {"steerTilt", &steerTilt},
                                                               {"throttleAuto", &throttleAuto},
                                                               {"throttleManual", &throttleManual},
                                                               {"gasMsg", &gasMsg},
                                                               {"steeringMsg", &steeringMsg},
                                                               {"steeringWheelMsg", &steeringWheelMsg},
                                                               {"brakesMsg", &brakesMsg},
                                                               {"brakeMsg", &brakeMsg},
                                                               {"settingsMsg", &settingsMsg},
                                                               {"turboReadyMsg", &turboReadyMsg},
                                                               {"turboButtonMsg", &turboButtonMsg}}) {
        *text = engine::JsonValue(data, key, *text);
    }
    // A recording that could not be loaded does not make the settings fail; its reference just
    // stays null.
    return true;
}

} // namespace Module::Tutorial
