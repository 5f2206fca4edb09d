#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tasks/Task.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Module::Tutorial {

// The one-time explanation of a race type, played by the race's narrator at the end of the intro before the
// countdown: the screen goes black, the letter boxes open, the narrator says one to three timed messages (none when
// the case was explained before), the race type's flag is set and the countdown begins. At most one exists.
class GameTypeTutorialMenu : public engine::Component {
public:
    static constexpr const char* TypeName = "GameTypeTutorialMenu";
    static constexpr int LetterBoxDelayMs = 1000;
    static constexpr float LetterBoxSeconds = 1.0f;
    static constexpr float HideLetterBoxSeconds = 0.18f;
    static constexpr float PlayDelay = 0.3f;
    // Logged for a race type without an explanation.
    static constexpr const char* UnknownTypeError = "Bilinmenmeyen bir tip icin tutorial";

    // A narrator message: a key looked up by the narrator, or a text formatted here.
    struct Message {
        std::string text;
        float hold = 0.0f;
        bool raw = false;
    };

    std::function<void()> onComplete;

    static GameTypeTutorialMenu* Instance();

    void StartTutorial(bool withLetterBoxes, std::function<void()> completed);
    void OnTutorialComplete();

    // The current race type's explanation, its flag set; empty when there is nothing to say, none when the race type
    // has no explanation.
    static std::optional<std::vector<Message>> Explain();

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    engine::Task<void> OpenLetterBoxesLater();
};

} // namespace Module::Tutorial
