/*
 * Checks how posts get a bearer token from an installed authorizer and renew it. The fixture's
 * authorizer notes each path it is asked about, and the backend answers 401 to any token but one.
 * The tests compare these notes with the requests received: one refusal brings one renewal and one
 * repeat, a second refusal is final, and another host is sent no token.
 */
#include "BackendTest.h"

#include "foundation/net/RequestUtil.h"

#include <gtest/gtest.h>

#include <vector>

namespace foundation_tests {

namespace {

using OstrelLib::Utils::RequestUtil;
using testing_support::BackendAnswer;

// The backend takes only the token "fresh"; the authorizer hands out "stale" until asked to renew.
class AuthorizerTest : public BackendTest {
protected:
    void SetUp() override {
        BackendTest::SetUp();
        // The authorizer is shared by all users of RequestUtil, so the earlier one is kept for
        // TearDown().
        previous = RequestUtil::InstallAuthorizer(
            [this](const std::string& path, bool renew) -> engine::Task<std::optional<std::string>> {
                asked.push_back(path + (renew ? " renew" : ""));
                co_return renew ? "fresh" : "stale";
            });
        backend.On("POST", "/Prod/x.php", [](const testing_support::RecordedRequest& request) {
            return request.Header("Authorization") == "Bearer fresh" ? BackendAnswer{200, "ok"}
                                                                     : BackendAnswer{401, "no"};
        });
    }
    void TearDown() override {
        // The fixture's authorizer captures this, so it must be replaced before the fixture is
        // destroyed.
        RequestUtil::InstallAuthorizer(previous);
        BackendTest::TearDown();
    }

    std::vector<std::string> asked;
    RequestUtil::Authorizer previous;
};

TEST_F(AuthorizerTest, ARefusedTokenIsRenewedOnce) {
    auto post = RequestUtil::PostDataWithResponse(backend.BaseUrl() + "/Prod/x.php", {}, 5);
    const auto answer = Finish(post);
    EXPECT_EQ(answer.text, "ok");
    EXPECT_EQ(asked, (std::vector<std::string>{"/Prod/x.php", "/Prod/x.php renew"}));
    EXPECT_EQ(RequestsTo("/Prod/x.php"), 2);

    auto handle = RequestUtil::PostDataWithHandle(backend.BaseUrl() + "/Prod/x.php", {});
    // The authorizer offers the stale token first again, so success here shows that this kind of
    // post renews too.
    EXPECT_TRUE(Finish(handle));
}

TEST_F(AuthorizerTest, OtherHostsNeverAskForAToken) {
    testing_support::LocalBackend other;
    auto post = RequestUtil::PostDataWithResponse(other.BaseUrl() + "/Prod/x.php", {}, 5);
    Finish(post);
    EXPECT_TRUE(asked.empty());
    EXPECT_FALSE(other.LastRequest("/Prod/x.php")->Header("Authorization"));
}

TEST_F(AuthorizerTest, ATokenRefusedAgainEndsAsTheClientError) {
    // Takes the place of the fixture's authorizer and gives the refused token even when asked to
    // renew.
    RequestUtil::InstallAuthorizer(
        [](const std::string&, bool) -> engine::Task<std::optional<std::string>> { co_return "stale"; });
    auto post = RequestUtil::PostDataWithResponse(backend.BaseUrl() + "/Prod/x.php", {}, 5);
    const auto answer = Finish(post);
    EXPECT_EQ(answer.error, RequestUtil::RequestError::ClientError);
    EXPECT_EQ(answer.responseCode, 401);
    EXPECT_EQ(RequestsTo("/Prod/x.php"), 2) << "one renewal, no more";
}

} // namespace

} // namespace foundation_tests
