/*
 * Builds the fixed parent and three children that the demo shows, with their play figures by
 * category and subject, and looks up children and categories by id. Quiz categories get their
 * totals from their subjects, while the others carry totals of their own. The parent's login comes
 * from the build, which stops with an error if it is not defined.
 */
#include "demo/DemoFamily.h"

#include <utility>

#ifndef KWIBO_DEMO_USER
#error "KWIBO_DEMO_USER comes from the build (tools/demo/CMakeLists.txt)"
#endif
#ifndef KWIBO_DEMO_PASSWORD
#error "KWIBO_DEMO_PASSWORD comes from the build (tools/demo/CMakeLists.txt)"
#endif

namespace kwibo::demo {

namespace {

// Subject ids as the platform numbers its trainer groups.
constexpr int MATHS = 11;
constexpr int LANGUAGE = 12;
constexpr int GEOGRAPHY = 13;
constexpr int HISTORY = 14;
constexpr int SCIENCE = 15;
constexpr int SPELLING = 16;
constexpr int TIMES_TABLES = 17;
constexpr int READING = 18;

// Sums the subjects so that a category's totals cannot disagree with its parts. Noah's quizzes
// alone, for example, give 14+11+18 = 43 correct, 6+4+5 = 15 incorrect and 9+7+8 = 24 minutes.
DemoFamily::Category quiz(int id, std::vector<DemoFamily::Subject> subjects)
{
    DemoFamily::Category category;
    category.id = id;
    // Any id other than ALONE gets the second title, so a new kind of quiz needs its own case
    // here.
    category.title = id == DemoFamily::ALONE ? "Quizzes alone" : "Quizzes with others";
    for (const auto& subject : subjects) {
        category.correct += subject.correct;
        category.incorrect += subject.incorrect;
        category.minutes += subject.minutes;
    }
    // Must follow the loop, as the move empties the list.
    category.subjects = std::move(subjects);
    return category;
}

// For categories without subjects. The three numbers are correct, incorrect and minutes, all plain
// ints, so a swapped pair would still compile.
DemoFamily::Category counted(int id, const char* title, int correct, int incorrect, int minutes)
{
    return DemoFamily::Category{id, title, correct, incorrect, minutes, {}};
}

} // namespace

DemoFamily::DemoFamily(Parent parent, std::vector<Child> children)
    : parent_(std::move(parent)), children_(std::move(children))
{}

// The result is the same at each call. Ids must differ between the children and within a child's
// categories, because the lookups stop at the first match.
DemoFamily DemoFamily::standard()
{
    Parent parent{30964, KWIBO_DEMO_USER, KWIBO_DEMO_PASSWORD};

    Child emma;
    emma.id = 31807;
    emma.username = "emma.walker";
    emma.firstname = "Emma";
    emma.middlename = "Rose";
    emma.lastname = "Walker";
    emma.educationClass = "Grade 5";
    emma.gender = "female";
    emma.totalCoins = 1840;
    emma.totalXp = 12650;
    emma.loginStreak = 5;
    emma.daysPlayedThisWeek = 5;
    // The text repeats figures set elsewhere in this function: five days from daysPlayedThisWeek,
    // and 38 of 40 from the 38 correct and 2 incorrect in geography below. Change them together.
    emma.tip = "Emma played on five days this week. Ask her about the geography quiz: she got 38 of 40 questions "
               "right!";
    emma.avatarColor = 0xE8607F;
    // Her quizzes alone add up to 154 correct, 25 incorrect and 74 minutes.
    emma.categories = {
        quiz(ALONE, {{MATHS, "Maths", 46, 8, 22},
                     {LANGUAGE, "Language", 31, 6, 14},
                     {GEOGRAPHY, "Geography", 38, 2, 18},
                     {HISTORY, "History", 17, 5, 9},
                     {SCIENCE, "Science", 22, 4, 11}}),
        quiz(WITH_OTHERS,
             {{MATHS, "Maths", 24, 7, 12}, {GEOGRAPHY, "Geography", 19, 3, 9}, {HISTORY, "History", 9, 4, 6}}),
        counted(PRACTICE, "Practice games", 52, 12, 25),
        counted(VIDEOS, "Explainer videos", 7, 0, 31),
        counted(CHALLENGE, "Weekly challenge", 3, 1, 5),
    };

    Child noah;
    noah.id = 31822;
    noah.username = "noah.walker";
    noah.firstname = "Noah";
    noah.lastname = "Walker";
    noah.educationClass = "Grade 3";
    noah.gender = "male";
    noah.totalCoins = 620;
    noah.totalXp = 3980;
    noah.loginStreak = 1;
    noah.daysPlayedThisWeek = 2;
    // The two days are the daysPlayedThisWeek above, and times tables is one of his subjects
    // below.
    noah.tip = "Noah played on two days this week. Ten minutes of times tables after dinner helps him build a "
               "routine.";
    noah.avatarColor = 0x1AA3C8;
    noah.categories = {
        quiz(ALONE,
             {{MATHS, "Maths", 14, 6, 9}, {SPELLING, "Spelling", 11, 4, 7}, {TIMES_TABLES, "Times tables", 18, 5, 8}}),
        quiz(WITH_OTHERS, {{MATHS, "Maths", 6, 4, 5}}),
        counted(PRACTICE, "Practice games", 17, 4, 9),
        counted(VIDEOS, "Explainer videos", 2, 0, 8),
        counted(CHALLENGE, "Weekly challenge", 1, 1, 2),
    };

    Child mia;
    mia.id = 32015;
    mia.username = "mia.walker";
    mia.firstname = "Mia";
    mia.lastname = "Walker";
    mia.educationClass = "Grade 1";
    mia.gender = "female";
    mia.totalCoins = 2310;
    mia.totalXp = 9400;
    mia.loginStreak = 7;
    mia.daysPlayedThisWeek = 7;
    // Holds only while daysPlayedThisWeek is 7.
    mia.tip = "Mia played every day this week! Send her a coupon to show her you noticed.";
    mia.avatarColor = 0xF39A1E;
    mia.categories = {
        quiz(ALONE, {{MATHS, "Maths", 28, 3, 15}, {READING, "Reading", 25, 5, 16}, {LANGUAGE, "Language", 12, 2, 8}}),
        quiz(WITH_OTHERS, {{READING, "Reading", 10, 2, 6}, {MATHS, "Maths", 8, 3, 5}}),
        counted(PRACTICE, "Practice games", 41, 7, 22),
        counted(VIDEOS, "Explainer videos", 9, 0, 27),
        counted(CHALLENGE, "Weekly challenge", 2, 0, 3),
    };

    return DemoFamily(std::move(parent), {std::move(emma), std::move(noah), std::move(mia)});
}

// Returns null for an unknown id. The pointer leads into this family's own list, so it must not be
// used after the family is gone.
const DemoFamily::Child* DemoFamily::child(int id) const
{
    for (const auto& c : children_) {
        if (c.id == id) {
            return &c;
        }
    }
    return nullptr;
}

// Searches only the child it is given and returns null when that child has no such category; the
// result points into the child and lasts no longer than it.
const DemoFamily::Category* DemoFamily::category(const Child& child, int id)
{
    for (const auto& c : child.categories) {
        if (c.id == id) {
            return &c;
        }
    }
    return nullptr;
}

} // namespace kwibo::demo
