#include "app/nativeExtensions/PushNotification.h"

#include "app/AppStateGuard.h"
#include "app/nativeExtensions/FakeNativeExtension.h"
#include "app/nativeExtensions/PushNotificationEvent.h"
#include "platform/debug/DebugCapture.h"
#include "platform/device/DeviceInfo.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace kwibo;
using kwibo::testing::FakeInstall;
using platform::DeviceInfo;
using platform::ExtensionValue;

namespace {

class PushNotificationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        install_.configure = [](kwibo::testing::FakeNativeExtension& half) {
            half.functions["getSubscribedChannels"] = [](const auto&) {
                return ExtensionValue(std::string("[\"user_42\"]"));
            };
        };
    }

    // Every push event the instance dispatches.
    void listen(PushNotification& push)
    {
        for (const char* type :
             {PushNotificationEvent::PERMISSION_GIVEN_WITH_TOKEN_EVENT, PushNotificationEvent::PERMISSION_REFUSED_EVENT,
              PushNotificationEvent::COMING_FROM_NOTIFICATION_EVENT}) {
            push.addEventListener(type, [this](platform::Event& e) {
                auto* typed = dynamic_cast<PushNotificationEvent*>(&e);
                ASSERT_NE(typed, nullptr);
                // The event belongs to the dispatcher, so a clone is kept. The downcast holds
                // because the dynamic_cast above has passed, and release() hands the clone to the
                // shared_ptr.
                events_.emplace_back(static_cast<PushNotificationEvent*>(typed->clone().release()));
            });
        }
    }

    // First: the instance of each test (and the native halves it owns) goes last.
    kwibo::testing::AppStateGuard appState_;
    platform::DebugCapture debug_;
    FakeInstall install_{PushNotification::EXTENSION_ID};
    std::vector<std::shared_ptr<PushNotificationEvent>> events_;
};

TEST_F(PushNotificationTest, DesktopMakesNoNativeCall)
{
    DeviceInfo::setManufacturer("Linux Desktop");
    auto& push = PushNotification::getInstance();
    EXPECT_TRUE(push.getSubscribedChannels().isNone());
    push.registerPush("user_42", "app", "key");
    push.unsubscribeAllChannels();
    // Stronger than an empty call list: on a desktop no native half is even made.
    EXPECT_TRUE(install_.made.empty());
    EXPECT_TRUE(debug_.contains("not supported"));
}

TEST_F(PushNotificationTest, CallsPassTheirArgumentsInOrderAndResultsUnchanged)
{
    DeviceInfo::setManufacturer("Android");
    auto& push = PushNotification::getInstance();
    EXPECT_EQ(&push, &PushNotification::getInstance());
    ASSERT_EQ(install_.made.size(), 1u);
    auto* half = install_.made[0];

    // Empty texts go through as they are. Refusing unusable keys is the job of PushSubscription,
    // not of this wrapper.
    push.registerPush("user_42", "", "");
    EXPECT_EQ(push.getSubscribedChannels(), ExtensionValue(std::string("[\"user_42\"]")));
    push.unsubscribeAllChannels();
    ASSERT_EQ(half->calls.size(), 3u);
    EXPECT_EQ(half->calls[0].name, "registerPush");
    EXPECT_EQ(half->calls[0].args,
              (std::vector<ExtensionValue>{std::string("user_42"), std::string(""), std::string("")}));
    EXPECT_EQ(half->calls[1].name, "getSubscribedChannels");
    EXPECT_TRUE(half->calls[1].args.empty());
    EXPECT_EQ(half->calls[2].name, "unsubscribeAllChannels");
}

TEST_F(PushNotificationTest, StatusCodesBecomePushEvents)
{
    DeviceInfo::setManufacturer("iOS 17");
    auto& push = PushNotification::getInstance();
    listen(push);
    auto* half = install_.made.at(0);

    half->status("TEST_SUCCESS", "a real device token");
    half->status("COMING_FROM_NOTIFICATION", "{\"childId\":12}");
    half->status("COMING_FROM_NOTIFICATION", "not json {");
    half->status("COMING_FROM_NOTIFICATION", "");
    half->status("PERMISSION_REFUSED", "");
    half->status("test_success", "");

    // Six codes go in and four events come out, so two of the codes raise nothing.
    ASSERT_EQ(events_.size(), 4u);
    EXPECT_EQ(events_[0]->type(), PushNotificationEvent::PERMISSION_GIVEN_WITH_TOKEN_EVENT);
    // The text sent with the status never becomes the token; the event carries a fixed
    // placeholder.
    EXPECT_EQ(events_[0]->token, PushNotification::TOKEN_PLACEHOLDER);
    EXPECT_EQ(events_[1]->type(), PushNotificationEvent::COMING_FROM_NOTIFICATION_EVENT);
    EXPECT_EQ(events_[1]->parameters, nlohmann::json({{"childId", 12}}));
    // Text that does not parse ends in null parameters instead of an exception, and the raw text
    // goes to the debug output.
    EXPECT_TRUE(events_[2]->parameters.is_null());
    EXPECT_TRUE(debug_.contains("not json {"));
    EXPECT_TRUE(events_[3]->parameters.is_null());
    for (const auto& event : events_) {
        EXPECT_FALSE(event->errorCode.has_value());
        EXPECT_FALSE(event->bubbles());
    }
}

TEST_F(PushNotificationTest, StatusEventsAreDroppedOnceTheDeviceReadsUnsupported)
{
    DeviceInfo::setManufacturer("Android");
    auto& push = PushNotification::getInstance();
    listen(push);
    // Support is read again when a status arrives, so an instance made and listened to on Android
    // still drops it.
    DeviceInfo::setManufacturer("Linux Desktop");
    install_.made.at(0)->status("TEST_SUCCESS", "");
    EXPECT_TRUE(events_.empty());
}

} // namespace
