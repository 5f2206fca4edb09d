/*
 * Tests the player's profile: identity, cloud id, bans, devices, level, avatar, country and
 * version history. The fixture installs a fake device and fake catalogues as the services the
 * profile asks, and writes the avatar, name and country announcements of PlayerDB into one list of
 * events. Tests change the fakes or the profile's fields directly and then look at the results,
 * the events and the number of catalogue unloads. Since the events come in one list, their order
 * across kinds is checked too.
 */
#include "../PlayerDataTest.h"

#include "data/records/PlayerProfileData.h"
#include "data/services/DeviceServices.h"
#include "data/services/ProfileCatalogueServices.h"
#include "engine/core/Json.h"
#include "foundation/crypto/CryptoUtil.h"
#include "support/ScopedService.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using data_test::PlayerDataTest;
using Ids = std::vector<std::string>;

// Its fields are open so that a test can change the device under an existing profile, as when an
// id is lost or turns up later.
class FakeDevice : public DeviceServices {
public:
    std::string DeviceModel() override { return model; }
    std::string DeviceId() override { return id; }

    std::string model = "Test Phone";
    std::string id = "device-1";
};

// Only the id matters here; currency and price are fillers the interface demands.
class FakeAvatar : public IAvatar {
public:
    explicit FakeAvatar(std::int32_t id) : id(id) {}
    std::int32_t ID() const override { return id; }
    FundType Currency() const override { return FundType{}; }
    std::int32_t Price() const override { return 0; }

private:
    std::int32_t id;
};

class FakeCountry : public ICountry {
public:
    explicit FakeCountry(std::string code) : code(std::move(code)) {}
    std::string CountryCode() const override { return code; }

private:
    std::string code;
};

// Avatars 1 to 5 and three countries; counts the unloads of the country catalogue.
class FakeCatalogues : public ProfileCatalogueServices {
public:
    std::shared_ptr<const IAvatar> GetAvatar(std::int32_t id) override {
        // Each call makes a new object, so two equal pointers can only come from a cache on the
        // caller's side. Ids outside 1 to 5 give null.
        return id >= 1 && id <= 5 ? std::make_shared<FakeAvatar>(id) : nullptr;
    }
    std::shared_ptr<const ICountry> GetCountry(const std::string& code) override {
        return code == "AL" || code == "TR" || code == "DE" ? std::make_shared<FakeCountry>(code) : nullptr;
    }
    void UnloadCountries() override { ++countryUnloads; }

    int countryUnloads = 0;
};

class PlayerProfileDataTest : public PlayerDataTest {
protected:
    void SetUp() override {
        PlayerDataTest::SetUp();
        // The handlers capture this and write to events, and PlayerDB's events are static, so they
        // outlive the fixture. TearDown has to remove them under the same key, or a later
        // announcement would call into a destroyed object.
        PlayerDB::OnAvatarChanged.Add(this, [this](int id) { events.push_back("avatar " + std::to_string(id)); });
        PlayerDB::OnUsernameChanged.Add(this, [this](std::string name) { events.push_back("name " + name); });
        PlayerDB::OnCountryChanged.Add(this, [this] { events.push_back("country"); });
    }
    void TearDown() override {
        PlayerDB::OnAvatarChanged.Remove(this);
        PlayerDB::OnUsernameChanged.Remove(this);
        PlayerDB::OnCountryChanged.Remove(this);
        PlayerDataTest::TearDown();
    }

    FakeDevice device;
    FakeCatalogues catalogues;
    std::vector<std::string> events;

private:
    // Declared after the fakes they refer to: members are built in order and destroyed in reverse,
    // so the guards go first.
    testing_support::ScopedService<DeviceServices> installedDevice{device};
    testing_support::ScopedService<ProfileCatalogueServices> installedCatalogues{catalogues};
};

TEST_F(PlayerProfileDataTest, ANewProfileHasAGeneratedNameAndTheDevicesModel) {
    const PlayerProfileData profile;
    EXPECT_TRUE(profile.username.starts_with("Roruz Urera "));
    EXPECT_EQ(profile.deviceModel, "Test Phone");
    EXPECT_EQ(profile.avatars, (std::set<std::int32_t>{1}));
    EXPECT_FALSE(profile.ProfileExists());
}

TEST_F(PlayerProfileDataTest, TheServiceIdComesFromTheDeviceOrAGuidMadeOnce) {
    PlayerProfileData fromDevice;
    EXPECT_EQ(fromDevice.ServiceID(), "device-1");

    device.id.clear();
    PlayerProfileData withoutId;
    const std::string guid = withoutId.ServiceID();
    // The usual text form of a GUID: 32 hexadecimal digits and 4 hyphens.
    EXPECT_EQ(guid.size(), 36u);
    EXPECT_EQ(withoutId.ServiceID(), guid);
    device.id = "device-2"; // kept even once the device has an id
    EXPECT_EQ(withoutId.ServiceID(), guid);
    EXPECT_EQ(withoutId.serviceId, guid);
}

TEST_F(PlayerProfileDataTest, ALocalProfileHasNoCloudId) {
    PlayerProfileData profile;
    EXPECT_EQ(profile.GetRemoteID(), "device-1"); // made on first ask
    EXPECT_TRUE(profile.IsLocalPlayer());
    EXPECT_FALSE(profile.IsRemotePlayer());
    // GetRemoteID and GetRemoteId differ in more than case: the first returns the text id, the
    // second a number that is 0 without a cloud id.
    EXPECT_EQ(profile.GetRemoteId(), 0);
    EXPECT_FALSE(profile.CanSyncWithCloud());
    // A deletion time marks the account as deleted, but the remote variant also needs a cloud id,
    // which this profile lacks.
    profile.dataDeletedTime = 5;
    EXPECT_TRUE(profile.AccountDeleted());
    EXPECT_FALSE(profile.RemoteAccountDeleted());
}

TEST_F(PlayerProfileDataTest, ARemoteProfileDeciphersItsCloudId) {
    PlayerProfileData profile;
    // A failed encryption turns into an empty ID, on which the next assertion stops the test.
    profile.ID = OstrelLib::Utils::CryptoUtil::Encrypt("123456789").value_or("");
    ASSERT_FALSE(profile.ID.empty());
    EXPECT_TRUE(profile.IsRemotePlayer());
    EXPECT_EQ(profile.GetRemoteId(), 123456789);
    EXPECT_TRUE(profile.CanSyncWithCloud());
    profile.dataDeletedTime = 5;
    EXPECT_FALSE(profile.CanSyncWithCloud());
    EXPECT_TRUE(profile.RemoteAccountDeleted());

    // Two ways to fail, both giving 0: a text that does not decipher, and one that deciphers to
    // "12ab", whose leading 12 must not be taken as the id.
    for (const std::string& id : {std::string("not a cipher"), OstrelLib::Utils::CryptoUtil::Encrypt("12ab").value()}) {
        SCOPED_TRACE(id);
        profile.ID = id;
        EXPECT_EQ(profile.GetRemoteId(), 0);
    }
}

TEST_F(PlayerProfileDataTest, ABanHoldsFromItsTimeOn) {
    PlayerProfileData profile;
    EXPECT_FALSE(profile.IsBlocked());
    // A ban time still ahead does not block yet.
    profile.bTime = start + 60;
    EXPECT_FALSE(profile.IsBlocked());
    At(60);
    EXPECT_TRUE(profile.IsBlocked());
}

// One AddDevice call and the whole list expected after it. The steps build on each other, so their
// order matters.
struct DeviceStep {
    std::string id;
    Ids devices;
};

TEST_F(PlayerProfileDataTest, AtMostFourDevicesTheFifthReplacingTheFourth) {
    PlayerProfileData profile;
    // Once a, b, c and d fill the list, e takes the place of d and f that of e, while the first
    // three stay. An id already listed, an empty one and "dev_device" change nothing.
    const std::vector<DeviceStep> steps = {
        {"a", {"a"}},
        {"b", {"a", "b"}},
        {"a", {"a", "b"}},
        {"", {"a", "b"}},
        {"dev_device", {"a", "b"}},
        {"c", {"a", "b", "c"}},
        {"d", {"a", "b", "c", "d"}},
        {"e", {"a", "b", "c", "e"}},
        {"f", {"a", "b", "c", "f"}},
        {"c", {"a", "b", "c", "f"}},
    };
    for (const DeviceStep& step : steps) {
        SCOPED_TRACE("device \"" + step.id + "\"");
        device.id = step.id;
        profile.AddDevice();
        EXPECT_EQ(profile.devices, step.devices);
    }
    // The id is still "c", already in the list, yet the call refreshes the model.
    device.model = "Other Phone";
    profile.AddDevice();
    EXPECT_EQ(profile.deviceModel, "Other Phone");
}

TEST_F(PlayerProfileDataTest, DevicesFromTheBackendMergeWithoutTheLimit) {
    PlayerProfileData profile;
    profile.devices = {"a", "b", "c"};
    profile.AddDevices({});
    // Takes d, e and f in the order they arrive and skips the known b, the second d, the empty id
    // and "dev_device". The result has six devices, two more than AddDevice allows.
    profile.AddDevices({"b", "d", "dev_device", "e", "", "d", "f"});
    EXPECT_EQ(profile.devices, (Ids{"a", "b", "c", "d", "e", "f"}));
}

TEST_F(PlayerProfileDataTest, TheLevelIsComputedOnceFromExperience) {
    PlayerProfileData profile;
    EXPECT_FLOAT_EQ(profile.ComputeXpFill(), 0.0f);
    profile.xp = 5388;
    EXPECT_EQ(profile.Level(), 3);
    // Raising the experience alone does not move a level already worked out; code that adds
    // experience must also call SetLevel.
    profile.xp = 100'000;
    EXPECT_EQ(profile.Level(), 3); // cached until the game modes set it
    profile.SetLevel(20);
    EXPECT_EQ(profile.Level(), 20);
    // Drops the level of 20 set above before the fill is computed for 1000 experience.
    profile.levelCache = 0;
    profile.xp = 1000;
    EXPECT_FLOAT_EQ(profile.ComputeXpFill(), 0.5f);
    profile.RankUp();
    EXPECT_EQ(profile.rank, 1);
}

TEST_F(PlayerProfileDataTest, AvatarsUnlockOnceAndAnnounceTheNewCurrentOne) {
    PlayerProfileData profile;
    profile.avatars.clear(); // an old save without the set
    // Avatar 1 counts as owned even when the set is empty, and it is back in the set after the
    // unlock below.
    EXPECT_TRUE(profile.OwnedAvatar(1));
    profile.UnlockAvatar(3);
    // Unlocking also makes the avatar current. The second call announces nothing: the events below
    // hold "avatar 3" once.
    profile.UnlockAvatar(3);
    EXPECT_EQ(profile.currentAvatarId, 3);
    EXPECT_EQ(profile.avatars, (std::set<std::int32_t>{1, 3}));
    ASSERT_NE(profile.GetAvatar(), nullptr);
    EXPECT_EQ(profile.GetAvatar()->ID(), 3);

    // Neither the avatar already in use nor null counts as a change; only the switch to 1 is
    // announced.
    profile.SetAvatar(catalogues.GetAvatar(3));
    profile.SetAvatar(nullptr);
    profile.SetAvatar(catalogues.GetAvatar(1));
    EXPECT_EQ(profile.currentAvatarId, 1);
    EXPECT_EQ(events, (std::vector<std::string>{"avatar 3", "avatar 1"}));

    profile.currentAvatarId = 0;
    // The id alone is not enough: the cached avatar has to go too, so that GetAvatar looks up
    // anew, falls back to 1 and writes that id into the profile.
    profile.avatarCache.reset();
    EXPECT_EQ(profile.GetAvatar()->ID(), 1);
    EXPECT_EQ(profile.currentAvatarId, 1);
}

TEST_F(PlayerProfileDataTest, OnlyAvatarsNotOwnedAreHighlighted) {
    PlayerProfileData profile;
    EXPECT_EQ(profile.GetHighlightAvatarsNum(), 0);
    // Accepted but without effect, as a new profile already owns avatar 1; only 4 and 5 are
    // counted.
    profile.AddHighlightAvatar(1);
    profile.AddHighlightAvatar(4);
    profile.AddHighlightAvatar(5);
    EXPECT_FALSE(profile.ShouldHighlightAvatar(1));
    EXPECT_TRUE(profile.ShouldHighlightAvatar(4));
    EXPECT_EQ(profile.GetHighlightAvatarsNum(), 2);
    profile.AvatarsHighlighted();
    EXPECT_FALSE(profile.ShouldHighlightAvatar(4));
    EXPECT_EQ(profile.GetHighlightAvatarsNum(), 0);
}

TEST_F(PlayerProfileDataTest, TheSameNameOrCountryAgainChangesNothing) {
    PlayerProfileData profile;
    // Giving the generated name back does not count as the player choosing one, so usernameSetted
    // stays false.
    profile.SetUsername(profile.username);
    profile.SetCountry(catalogues.GetCountry(""));
    EXPECT_FALSE(profile.usernameSetted);
    profile.SetUsername("Racer");
    profile.SetUsername("Racer");
    profile.SetCountry(catalogues.GetCountry("TR"));
    profile.SetCountry(catalogues.GetCountry("TR"));
    EXPECT_TRUE(profile.usernameSetted);
    EXPECT_TRUE(profile.countrySetted);
    EXPECT_EQ(profile.countryCode, "TR");
    EXPECT_EQ(events, (std::vector<std::string>{"name Racer", "country"}));
}

TEST_F(PlayerProfileDataTest, TheCountryIsLookedUpOnceOrDefaultsToAlbania) {
    PlayerProfileData chosen;
    chosen.countryCode = "DE";
    const auto country = chosen.GetCountry();
    ASSERT_NE(country, nullptr);
    EXPECT_EQ(country->CountryCode(), "DE");
    // The fake would have made a new object, so the same pointer means that the second call did
    // not reach the catalogue.
    EXPECT_EQ(chosen.GetCountry(), country);
    EXPECT_EQ(catalogues.countryUnloads, 1); // released after the lookup; the profile keeps its country

    PlayerProfileData unchosen;
    ASSERT_NE(unchosen.GetCountry(), nullptr);
    EXPECT_EQ(unchosen.countryCode, "AL");
    // The default code is written into the profile, but the flag stays false, so a default can be
    // told from a choice.
    EXPECT_FALSE(unchosen.countrySetted);

    PlayerProfileData unknown;
    unknown.countryCode = "XX";
    // An unknown code does not fall back to the default, so callers must expect null.
    EXPECT_EQ(unknown.GetCountry(), nullptr);
}

TEST_F(PlayerProfileDataTest, VersionsUnderWhichTheSaveWasLoaded) {
    PlayerProfileData profile;
    EXPECT_EQ(profile.GetLatestVersion(), 1420); // "1.42.0", recorded on the way
    EXPECT_EQ(profile.versionHistory, (std::set<std::int32_t>{1420}));
    // The highest recorded version wins, even above the running 1420.
    profile.versionHistory = {1300, 1500};
    EXPECT_EQ(profile.GetLatestVersion(), 1500);
    profile.AddVersion();
    EXPECT_EQ(profile.versionHistory, (std::set<std::int32_t>{1300, 1420, 1500}));
}

TEST_F(PlayerProfileDataTest, CachesAreNotSaved) {
    PlayerProfileData profile;
    // The three calls fill the caches first; otherwise their absence from the saved form would
    // prove little. GetCountry also sets the code "AL", which is saved.
    profile.GetCountry();
    profile.GetAvatar();
    profile.Level();
    const engine::Json saved = profile;
    EXPECT_FALSE(saved.contains("countryCache"));
    EXPECT_FALSE(saved.contains("avatarCache"));
    EXPECT_FALSE(saved.contains("levelCache"));
    EXPECT_EQ(saved["countryCode"], "AL");
}

} // namespace
