#pragma once

#include "app/model/service/IWebService.h"
#include "platform/framework/Command.h"
#include "platform/framework/Injector.h"

#include <functional>
#include <memory>
#include <tuple>
#include <type_traits>

namespace kwibo {

namespace webservicecommand {

template <typename Operation> struct Arguments;
template <typename... Args> struct Arguments<void (IWebService::*)(Args...)> {
    using type = std::tuple<std::remove_cvref_t<Args>...>;
};

// An operation without arguments needs nothing read; every other one must
// say where its arguments come from.
template <typename Tuple> class ArgumentSource {
protected:
    virtual ~ArgumentSource() = default;
    virtual Tuple arguments() = 0;
};
template <> class ArgumentSource<std::tuple<>> {
protected:
    virtual ~ArgumentSource() = default;
    virtual std::tuple<> arguments() { return {}; }
};

} // namespace webservicecommand

// What every command of the app is: on its event it hands the request to one
// IWebService operation. The dispatching mediator has put the parameters in
// the models; a command whose operation takes arguments reads them there.
template <auto Operation>
class WebServiceCommand
    : public platform::Command,
      protected webservicecommand::ArgumentSource<typename webservicecommand::Arguments<decltype(Operation)>::type> {
public:
    std::shared_ptr<IWebService> webService;

    void execute() override
    {
        std::apply([this](auto&&... args) { std::invoke(Operation, *webService, args...); }, this->arguments());
    }

protected:
    void injectDependencies(platform::Injector& injector) override { injector.inject(webService); }
};

} // namespace kwibo
