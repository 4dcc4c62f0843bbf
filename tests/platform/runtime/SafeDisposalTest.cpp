// A callback that disposes its own target and then still reads it: the
// frame-wide scope keeps the object alive until the frame ends. Under the
// sanitizer build each case is a heap-use-after-free without it.
#include "harness/HeadlessHarness.h"
#include "loopback/LoopbackServer.h"
#include "platform/display/EventType.h"
#include "platform/display/Quad.h"
#include "platform/display/TouchEvent.h"
#include "platform/http/HttpClient.h"
#include "platform/http/HttpCompleteEvent.h"
#include "platform/time/DeferredDestruction.h"
#include "platform/tween/TweenProperty.h"

#include <gtest/gtest.h>

#include <memory>

namespace kwibo::platform {
namespace {

class SafeDisposalTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        target_ = h_.stage().emplaceChild<Quad>(20, 20, 0xFF0000);
        target_->setX(7);
        h_.step();
    }

    // Disposes the target from inside the callback, then reads it.
    void disposeAndRead()
    {
        Quad* q = target_;
        q->removeFromParentAndDispose();
        EXPECT_TRUE(DeferredDestruction::deferring());
        readAfterDispose_ = q->x();
        ++calls_;
    }

    void expectDisposedOnce()
    {
        EXPECT_EQ(calls_, 1);
        EXPECT_FLOAT_EQ(readAfterDispose_, 7.0f);
        EXPECT_EQ(h_.stage().numChildren(), 0);
        EXPECT_EQ(DeferredDestruction::numPending(), 0u) << "destroyed once the frame is over";
    }

    // Before the harness, so the client lets go of its connection first and
    // the server stops at once.
    std::unique_ptr<loopback::LoopbackServer> server_;
    HeadlessHarness h_;
    Quad* target_ = nullptr;
    float readAfterDispose_ = 0.0f;
    int calls_ = 0;
};

TEST_F(SafeDisposalTest, FromATweenCompletion)
{
    h_.tweens().to(*target_, 0.1, {TweenProperty::of(*target_, "alpha", &Quad::alpha, &Quad::setAlpha, 0.0)},
                   {.onComplete = [this] { disposeAndRead(); }});
    h_.advance(0.2);
    expectDisposedOnce();
}

TEST_F(SafeDisposalTest, FromATweenEngineDelayedCall)
{
    h_.tweens().delayedCall(0.1, [this] { disposeAndRead(); });
    h_.advance(0.2);
    expectDisposedOnce();
}

TEST_F(SafeDisposalTest, FromAFrameClockDelayedCall)
{
    h_.frameClock().delayCall(0.1, [this] { disposeAndRead(); });
    h_.advance(0.2);
    expectDisposedOnce();
}

TEST_F(SafeDisposalTest, FromAnHttpCompletion)
{
    server_ = std::make_unique<loopback::LoopbackServer>();
    loopback::ServerReply reply;
    reply.body = "done";
    server_->reply("GET", "/reply", reply);
    auto request = h_.runtime().http().get(server_->url("/reply"));
    request->addEventListener(HttpCompleteEvent::COMPLETE, [this](Event&) { disposeAndRead(); });
    ASSERT_TRUE(h_.runUntil([this] { return calls_ > 0; }));
    expectDisposedOnce();
}

TEST_F(SafeDisposalTest, FromATouchHandler)
{
    target_->addEventListener(EventType::Touch, [this](Event&) {
        if (calls_ == 0) {
            disposeAndRead();
        }
    });
    h_.touchBegan(0, 10, 10);
    h_.touchEnded(0, 10, 10);
    expectDisposedOnce();
}

TEST_F(SafeDisposalTest, FromTheFramesOwnListenerOfAnotherStep)
{
    // The network step's listeners run inside the frame as well.
    ScopedConnection c = h_.loop().onNetworkPoll().add([this] {
        if (calls_ == 0) {
            disposeAndRead();
        }
    });
    h_.step();
    expectDisposedOnce();
}

} // namespace
} // namespace kwibo::platform
