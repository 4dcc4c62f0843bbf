#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kwibo::demo {

// The demo account's family: one parent and three children, each with a
// week of play per game category and, in the two quiz categories, per
// subject. The numbers hang together: a quiz category's totals are the sums
// of its subjects.
class DemoFamily {
public:
    // The two quiz categories the app opens per subject.
    static constexpr int ALONE = 3;
    static constexpr int WITH_OTHERS = 2;
    // Counted only: practice-game questions and explainer videos viewed.
    static constexpr int PRACTICE = 4;
    static constexpr int VIDEOS = 5;
    // A category the app does not know, as the platform may add one.
    static constexpr int CHALLENGE = 8;

    struct Subject {
        int id = 0;
        std::string title;
        int correct = 0;
        int incorrect = 0;
        int minutes = 0;
    };
    struct Category {
        int id = 0;
        std::string title;
        int correct = 0;
        int incorrect = 0;
        int minutes = 0;
        std::vector<Subject> subjects;
    };
    struct Child {
        int id = 0;
        std::string username;
        std::string firstname;
        std::optional<std::string> middlename;
        std::string lastname;
        std::string educationClass;
        std::string gender;
        int totalCoins = 0;
        int totalXp = 0;
        int loginStreak = 0;
        int daysPlayedThisWeek = 0;
        std::string tip;
        // The avatar's disc, 0xRRGGBB.
        std::uint32_t avatarColor = 0;
        std::vector<Category> categories;
    };
    struct Parent {
        int userId = 0;
        std::string username;
        std::string password;
    };

    // The demo family; the parent's user name and password are build
    // settings (KWIBO_DEMO_USER, KWIBO_DEMO_PASSWORD).
    static DemoFamily standard();

    DemoFamily(Parent parent, std::vector<Child> children);

    // Not on a temporary family: the reference would dangle.
    const Parent& parent() const& { return parent_; }
    const std::vector<Child>& children() const& { return children_; }
    void parent() const&& = delete;
    void children() const&& = delete;
    // Nothing when the id is none of this family's children.
    const Child* child(int id) const;
    static const Category* category(const Child& child, int id);

private:
    Parent parent_;
    std::vector<Child> children_;
};

} // namespace kwibo::demo
