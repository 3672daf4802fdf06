// The store review wrapper: a launch waits for the information being requested, ends at once
// without it, uses it once, and always runs its action exactly once, errors or not.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "monetisation/Review.h"
#include "platform/core/Log.h"

using namespace game;

namespace {

// A store whose answers the test hands out when it likes.
class HeldStore : public IStoreReview {
public:
    int StoreServicesAvailability() override { return 0; }
    // Keeps the callback instead of calling it, which lets a test look at the wrapper while the
    // request is still out.
    void RequestReviewInfo(std::function<void(int, bool)> done) override {
        ++requests;
        pendingRequest = std::move(done);
    }
    void LaunchReviewFlow(std::function<void(int)> done) override {
        ++launches;
        pendingLaunch = std::move(done);
    }
    // The callback is moved out and the member cleared before the call, so a callback that makes a
    // new request can store its own without having it wiped afterwards. There must be a request
    // waiting: calling an empty std::function throws.
    void AnswerRequest(int error, bool hasInfo) {
        auto done = std::move(pendingRequest);
        pendingRequest = nullptr;
        done(error, hasInfo);
    }
    void EndLaunch(int error) {
        auto done = std::move(pendingLaunch);
        // A moved-from std::function has an unspecified state, so it is cleared by hand; the table
        // test asks whether a launch is pending.
        pendingLaunch = nullptr;
        done(error);
    }

    int requests = 0;
    int launches = 0;
    std::function<void(int, bool)> pendingRequest;
    std::function<void(int)> pendingLaunch;
};

// The wrapper under test, its store and the log lines that mention Review. The wrapper owns the
// store, so `held` is valid only as long as `review` is.
struct Fixture {
    Fixture() {
        auto store = std::make_unique<HeldStore>();
        // Taken before the store is moved into the wrapper, after which the local pointer is
        // empty.
        held = store.get();
        review = std::make_unique<Review>(std::move(store));
        token = platform::Log::OnLine().Subscribe([this](platform::LogLevel, std::string_view l) {
            if (l.find("Review") != std::string_view::npos)
                logs.emplace_back(l);
        });
    }
    // The log handler captures `this`, so it has to go before the fixture does.
    ~Fixture() { platform::Log::OnLine().Unsubscribe(token); }

    HeldStore* held = nullptr;
    std::unique_ptr<Review> review;
    std::vector<std::string> logs;
    platform::EventToken token = 0;
    int actions = 0;
};

TEST(Review, ALaunchWaitsForTheRequestThenShowsTheFlowOnceAndRunsItsAction) {
    Fixture f;
    f.review->Initialize();
    f.review->PrepareReview();  // already requesting: no second request
    EXPECT_EQ(f.held->requests, 1);
    // The information has not arrived yet, so this launch is stored and goes ahead from inside
    // AnswerRequest below.
    f.review->ShowReview([&] { ++f.actions; });
    EXPECT_EQ(f.held->launches, 0) << "waits while the request is out";
    f.held->AnswerRequest(0, true);
    EXPECT_EQ(f.held->launches, 1);
    EXPECT_EQ(f.actions, 0) << "the action waits for the flow";
    // Adds 10 instead of 1, so a second action would show in the total as 11 or 10 and could not
    // pass for the first.
    f.review->ShowReview([&] { f.actions += 10; });  // a launch already runs: ignored
    f.held->EndLaunch(0);
    EXPECT_EQ(f.actions, 1);
    EXPECT_FALSE(f.review->HasReviewInfo()) << "the information is single-use";
    EXPECT_TRUE(f.logs.empty());
}

TEST(Review, WithoutInformationTheLaunchEndsAtOnceAndErrorsAreLogged) {
    struct Case {
        int requestError;
        bool hasInfo;
        int launchError;
        int launches;
        const char* log;  // "" for none
    } cases[] = {{3, false, 0, 0, "RequestReviewInfo error: 3"},
                 {0, false, 0, 0, ""},
                 {0, true, 5, 1, "LaunchReview error: 5"}};
    for (const Case& c : cases) {
        // A fresh fixture for each case, so counts and log lines do not carry over.
        Fixture f;
        f.review->Initialize();
        f.held->AnswerRequest(c.requestError, c.hasInfo);
        f.review->ShowReview([&] { ++f.actions; });
        // Only the third case gets as far as a launch. In the other two the action has already run
        // inside ShowReview.
        if (f.held->pendingLaunch)
            f.held->EndLaunch(c.launchError);
        EXPECT_EQ(f.held->launches, c.launches) << c.log;
        EXPECT_EQ(f.actions, 1) << c.log;
        if (*c.log) {
            ASSERT_EQ(f.logs.size(), 1u);
            EXPECT_NE(f.logs[0].find(c.log), std::string::npos) << f.logs[0];
        } else {
            EXPECT_TRUE(f.logs.empty());
        }
    }
}

}  // namespace
