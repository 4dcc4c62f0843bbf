/*
 * Lets a test run its own function when the context starts and counts the starts.
 */
#pragma once

#include "platform/framework/Context.h"

#include <functional>
#include <utility>

namespace kwibo::platform::test {

// A context whose startup the test writes.
class ScriptedContext : public Context {
public:
    using Script = std::function<void(Context&)>;

    ScriptedContext(EventDispatcher& contextView, ViewTree& viewTree, Script script = {}, bool autoStartup = true)
        : Context(contextView, viewTree, autoStartup), script_(std::move(script))
    {}

    int startups = 0;

protected:
    void startup() override
    {
        ++startups;
        if (script_) {
            // Runs before the base startup, so that its mappings are in place by then; an empty
            // script is skipped.
            script_(*this);
        }
        Context::startup();
    }

private:
    Script script_;
};

} // namespace kwibo::platform::test
