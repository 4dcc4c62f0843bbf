/*
 * Lets a test play the native side of an extension. FakeInstall registers a factory under an id;
 * whenever the registry creates a half, the factory configures it, notes its address and hands
 * over ownership. Calls on that half are recorded and then answered by the function stored under
 * their name.
 */
#pragma once

#include "platform/extensions/ExtensionRegistry.h"
#include "platform/extensions/NativeExtension.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kwibo::testing {

// A native half whose functions a test writes; it records every call.
class FakeNativeExtension : public platform::NativeExtension {
public:
    using Function = std::function<platform::ExtensionValue(const std::vector<platform::ExtensionValue>&)>;
    struct Call {
        std::string name;
        std::vector<platform::ExtensionValue> args;
    };

    std::optional<platform::ExtensionValue> call(const std::string& name,
                                                 const std::vector<platform::ExtensionValue>& args) override
    {
        // Recorded before the lookup, so calls to names without a function show up too.
        calls.push_back({name, args});
        auto it = functions.find(name);
        if (it == functions.end()) {
            // An unknown name gives a default value inside a filled optional, not an empty one.
            return platform::ExtensionValue{};
        }
        return it->second(args);
    }

    void status(const std::string& code, const std::string& level) { reportStatus(code, level); }

    std::map<std::string, Function> functions;
    std::vector<Call> calls;
};

// Installs a fake under an extension id for the scope; `made` sees every
// half the registry creates.
class FakeInstall {
public:
    explicit FakeInstall(std::string id) : _id(std::move(id))
    {
        // The factory captures this object, which is why copying is disabled and the destructor
        // uninstalls it.
        platform::ExtensionRegistry::install(_id, [this] {
            auto half = std::make_unique<FakeNativeExtension>();
            if (configure) {
                configure(*half);
            }
            made.push_back(half.get());
            return half;
        });
    }
    ~FakeInstall() { platform::ExtensionRegistry::uninstall(_id); }
    FakeInstall(const FakeInstall&) = delete;
    FakeInstall& operator=(const FakeInstall&) = delete;

    // Runs on each new half before the registry receives it, so set it before the extension is
    // first created.
    std::function<void(FakeNativeExtension&)> configure;
    // These pointers do not own the halves and dangle once the owner destroys them.
    std::vector<FakeNativeExtension*> made;

private:
    std::string _id;
};

} // namespace kwibo::testing
