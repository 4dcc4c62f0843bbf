#include "app/nativeExtensions/PushNotificationEvent.h"
#include "app/nativeExtensions/TAVOUtilsEvent.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace kwibo {
namespace {

// A copy that the dispatcher makes keeps the event's class, type and fields.
template <typename E> void expectFaithfulClone(E& event, const std::string& className)
{
    event.errorCode = "E1";
    event.errorMessage = "broken";
    event.parameters = nlohmann::json{{"id", 7}};
    const std::unique_ptr<platform::Event> copy = event.clone();
    const auto* typed = dynamic_cast<const E*>(copy.get());
    ASSERT_NE(typed, nullptr) << className;
    EXPECT_EQ(typed->type(), event.type());
    EXPECT_EQ(typed->errorCode, "E1");
    EXPECT_EQ(typed->errorMessage, "broken");
    EXPECT_EQ(typed->parameters, event.parameters);
    EXPECT_EQ(typed->toString().rfind("[" + className, 0), 0u) << typed->toString();
}

TEST(ExtensionEventTest, BothEventsCloneAsThemselves)
{
    PushNotificationEvent push(PushNotificationEvent::COMING_FROM_NOTIFICATION_EVENT);
    push.token = "placeholder";
    expectFaithfulClone(push, "PushNotificationEvent");
    const auto copy = push.clone();
    EXPECT_EQ(static_cast<const PushNotificationEvent&>(*copy).token, "placeholder");

    TAVOUtilsEvent utils(TAVOUtilsEvent::SCREEN_ON);
    expectFaithfulClone(utils, "TAVOUtilsEvent");
}

} // namespace
} // namespace kwibo
