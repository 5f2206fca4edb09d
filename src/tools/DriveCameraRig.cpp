#include "tools/DriveCameraRig.h"

#include "cars/controller/CarController.h"
#include "data/PlayerDB.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "modes/TestGameMode.h"
#include "presentation/cameras/GameCamera.h"
#include "race/flow/GameManager.h"
#include "race/racers/RacerPlayer.h"
#include "race/types/GameType.h"
#include "race/types/GameTypeAssets.h"

#include <array>
#include <utility>

namespace Module::Cars {

namespace {

constexpr const char* RigTemplate = "prefab_RaceCameraRig";
// The race type whose follow style a drive looks with unless told another.
constexpr const char* DriveRaceType = "GameType_Championship";

} // namespace

DriveCameraRig::DriveCameraRig(CarController& car, std::optional<Core::CameraFollowStyle> style,
                               std::optional<CameraAngle> angle) {
    Core::GameType* type = Core::GameTypeAssets::Load(DriveRaceType);
    if (type != nullptr && style) {
        type->cameraFollowStyle = *style;
    }
    // The developers' mode runs the race type, so the race camera reads its follow style; it starts no race.
    Core::TestGameMode::Create().currentGameTypeSettings.type = type;
    Core::RacerPlayer::Current().controller = &car;
    Core::GameManager::Init();
    if (Core::GameManager* manager = Core::GameManager::Self()) {
        manager->phase = Core::Phase::START;
    }
    // A race scene carries its rig; any other scene gets one from the template.
    rig = Cameras::GameCamera::Instance();
    if (!rig) {
        const engine::Prefab* prefab = engine::Prefab::Load(RigTemplate);
        if (prefab == nullptr) {
            engine::Log::Error("The drive has no race camera: its template \"{}\" is missing", RigTemplate);
            return;
        }
        rig = engine::Instantiate(*prefab).GetComponent<Cameras::GameCamera>();
    }
    if (!rig) {
        return;
    }
    // The rig binds itself to the car in its first frame; the race's phases are its already.
    for (const Core::Phase phase : {Core::Phase::LEVEL_LOADED, Core::Phase::COUNT_DOWN, Core::Phase::START}) {
        rig->OnGamePhaseChanged(phase);
    }
    if (angle) {
        PlayerDB::OnCamAngleChanged.Invoke(static_cast<int>(*angle));
    }
    keys = engine::FrameLoop::Subscribe(engine::FrameStage::Update, [] { FollowAngleKeys(); });
}

DriveCameraRig::~DriveCameraRig() {
    engine::FrameLoop::Unsubscribe(keys);
}

void DriveCameraRig::FollowAngleKeys() {
    constexpr std::array<std::pair<engine::Key, CameraAngle>, 3> keys = {
        std::pair{engine::Key::Alpha1, CameraAngle::TPS}, std::pair{engine::Key::Alpha2, CameraAngle::TPS_FAR},
        std::pair{engine::Key::Alpha3, CameraAngle::FPS}};
    for (const auto& [key, angle] : keys) {
        if (engine::Input::GetKeyDown(key)) {
            PlayerDB::OnCamAngleChanged.Invoke(static_cast<int>(angle));
        }
    }
}

} // namespace Module::Cars
