#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>

namespace kwibo::platform {

// A library opened by soname on first use instead of linked, its functions
// looked up into a table. What opens stays open for the process's life:
// neither curl's TLS back end nor the mixer's decoders can be torn down and
// brought back.
class SharedLibrary {
public:
    // RTLD_NOW | RTLD_LOCAL, so its own dependencies stay out of the global
    // namespace; null, with `error` set, when it cannot be opened.
    static void* open(const std::string& soname, std::string& error);

    // The function `name` into `slot`; false, with `missing` set to the
    // name, when the library has none.
    template <typename Function>
    static bool resolve(void* handle, const char* name, Function& slot, std::string& missing)
    {
        void* symbol = find(handle, name);
        if (symbol == nullptr) {
            missing = name;
            return false;
        }
        slot = reinterpret_cast<Function>(symbol);
        return true;
    }

private:
    static void* find(void* handle, const char* name);
};

// One attempt per soname at making a table T, each kept with its outcome.
// A loader lives for the process and is never destroyed (see instance()):
// a user kept until exit, such as a static client, still cleans up through
// its table after every local static is gone.
template <typename T> class LibraryLoader {
public:
    struct Loaded {
        std::unique_ptr<T> table;
        std::string error;
    };
    using Opener = Loaded (*)(const std::string& soname);

    LibraryLoader(const char* defaultName, Opener opener)
        : defaultName_(defaultName), name_(defaultName), opener_(opener)
    {}

    // The table of the current soname, made on the first call for it; null,
    // with `error` set, when it could not be made. `firstAttempt`, when
    // given, tells whether this call made the attempt.
    const T* load(std::string& error, bool* firstAttempt = nullptr)
    {
        auto it = attempts_.find(name_);
        const bool first = it == attempts_.end();
        if (first) {
            it = attempts_.emplace(name_, opener_(name_)).first;
            anyLoaded_ = anyLoaded_ || it->second.table != nullptr;
        }
        if (firstAttempt != nullptr) {
            *firstAttempt = first;
        }
        error = it->second.error;
        return it->second.table.get();
    }
    bool isLoaded() const { return anyLoaded_; }
    // The soname the next load() opens (empty: the default). A table made
    // before stays for whoever holds it.
    void setName(std::string soname) { name_ = soname.empty() ? std::string(defaultName_) : std::move(soname); }

private:
    const char* defaultName_;
    std::string name_;
    Opener opener_;
    std::map<std::string, Loaded> attempts_;
    bool anyLoaded_ = false;
};

} // namespace kwibo::platform
