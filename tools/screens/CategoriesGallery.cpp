// Draws the categories and results screens as a parent sees them at the
// five screen sizes: a child's week with both
// quiz categories, a week without them, a week without any play, the
// results of each quiz category (blue and green rows), a category without
// results, and each screen's first-run tip. One PNG per scene in the folder
// given (build/screens through the "screens" target).
#include "GalleryMain.h"
#include "ScreenGallery.h"
#include "app/controller/RequestCategoriesCommand.h"
#include "app/controller/RequestChildrenCommand.h"
#include "app/controller/RequestResultsCommand.h"
#include "app/model/constants/EventConstants.h"
#include "app/model/constants/ScreenConstants.h"
#include "app/model/constants/StoreKeyConstants.h"
#include "app/view/categories/CategoriesView.h"
#include "app/view/navigator/NavigatorShell.h"
#include "app/view/results/ResultsView.h"
#include "app/view/utils/Utils.h"
#include "platform/runtime/Runtime.h"
#include "platform/scrolling/List.h"
#include "platform/scrolling/ScrollContainer.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kwibo {
namespace {

using testing::NavigatorShell;

// One row of sample figures, used both for a category of the week and for a subject within a
// category; entry() turns it into the model object, with minutes going to playTime.
struct Counts {
    int id;
    const char* title;
    int correct;
    int incorrect;
    int minutes;
};

// The game categories as the server names them.
const std::vector<Counts> kFullWeek = {{3, "Quizzes alone", 84, 21, 46},
                                       {2, "Quizzes together", 31, 17, 22},
                                       {4, "Practice games", 57, 19, 30},
                                       {5, "Videos", 6, 0, 18}};
// Leaves out ids 3 and 2, the two that the results scenes open, so results() cannot be built on
// this week.
const std::vector<Counts> kNoQuizzes = {{4, "Practice games", 23, 9, 14}, {5, "Videos", 3, 0, 9}};
// Keeps the same four ids and titles as the full week with zero counts, so the screen gets a list
// of four unplayed categories and not an empty list.
const std::vector<Counts> kEmptyWeek = {{3, "Quizzes alone", 0, 0, 0},
                                        {2, "Quizzes together", 0, 0, 0},
                                        {4, "Practice games", 0, 0, 0},
                                        {5, "Videos", 0, 0, 0}};
// The columns add up to category 3 of kFullWeek: 28+19+14+9+7+7 = 84 correct, 4+6+2+5+3+1 = 21
// incorrect and 14+9+8+6+5+4 = 46 minutes. Changing a figure here or there breaks that match
// between the two screens.
const std::vector<Counts> kSubjects = {{11, "Arithmetic", 28, 4, 14}, {12, "Spelling", 19, 6, 9},
                                       {13, "Reading", 14, 2, 8},     {14, "Geography", 9, 5, 6},
                                       {15, "History", 7, 3, 5},      {16, "English", 7, 1, 4}};

// T is CategoryVO or ResultVO; anything else needs the same five assignable fields. Each call
// makes a new object, so a scene that alters one, as results() does with its category, leaves the
// constant tables and later scenes untouched.
template <typename T> std::shared_ptr<T> entry(const Counts& counts)
{
    auto made = std::make_shared<T>();
    made->id = counts.id;
    made->title = counts.title;
    made->correctCount = counts.correct;
    made->incorrectCount = counts.incorrect;
    made->playTime = counts.minutes;
    return made;
}

// Nothing here answers the network: the requests are answered from what
// the models hold, as a cached reply would be, inside their dispatch.
void offline(NavigatorShell& shell)
{
    // The mapped commands go first, so that a request raised by a screen no longer starts them.
    // The children request gets no replacement answer below; only categories and results do.
    auto& commands = shell.context().commandMap();
    commands.unmapEvent<RequestChildrenCommand>(EventConstants::REQUEST_CHILDREN);
    commands.unmapEvent<RequestCategoriesCommand>(EventConstants::REQUEST_CATEGORIES);
    commands.unmapEvent<RequestResultsCommand>(EventConstants::REQUEST_RESULTS);
    for (auto [request, success] :
         {std::pair{EventConstants::REQUEST_CATEGORIES, EventConstants::REQUEST_CATEGORIES_SUCCESS},
          std::pair{EventConstants::REQUEST_RESULTS, EventConstants::REQUEST_RESULTS_SUCCESS}}) {
        // The success event carries nothing but its type, so whatever the screen is to show must
        // already be in the models when the request is dispatched. The event name is copied into
        // the lambda because the loop variable is gone by then, while shell is held by reference
        // and must outlive the listener.
        shell.context().addEventListener(
            request, [&shell, success = success](platform::Event&) { shell.dispatch(VanillaEvent(success)); });
    }
}

// Anna's week, her meter, then her categories screen.
void categories(NavigatorShell& shell, const std::vector<Counts>& week)
{
    // Comes before the first changeScreen, so requests sent while a screen opens already meet the
    // local answers.
    offline(shell);
    auto anna = std::make_shared<ChildVO>();
    anna->id = 7;
    anna->firstname = "Anna";
    anna->daysPlayedThisWeek = 3;
    CategoryList list;
    for (const auto& counts : week) {
        list.push_back(entry<CategoryVO>(counts));
    }
    // The list is complete before the child goes into the model, and the child is made active
    // before any screen opens. Both screens below receive this same object as their data.
    anna->categories = list;
    shell.children().setChildren(ChildList{anna});
    shell.children().setActiveChildID(anna->id);
    // The meter opens as the bottom of the stack and settles before the categories screen follows
    // it. A scene therefore passes through the meter even though only the last screen is saved,
    // which is why the tip scenes also have to deal with the meter's tip.
    shell.changeScreen(std::make_shared<ScreenVO>(
        ScreenVO{.id = ScreenConstants::SCREEN_METER, .data = anna, .backEnabled = false, .firstInStack = true}));
    shell.settle(1.5);
    shell.changeScreen(std::make_shared<ScreenVO>(ScreenVO{.id = ScreenConstants::SCREEN_CATEGORIES, .data = anna}));
    shell.settle(1.5);
}

// From the categories screen, a quiz category's results, as a tap opens them.
void results(NavigatorShell& shell, int categoryID, const std::vector<Counts>& subjects)
{
    // Always starts from the full week, so categoryID has to be one of its ids (the scenes use 3
    // and 2): the category found is written to straight away.
    categories(shell, kFullWeek);
    auto anna = shell.children().getActiveChild();
    auto category = anna->getCategorieByID(categoryID);
    ResultList list;
    for (const auto& counts : subjects) {
        list.push_back(entry<ResultVO>(counts));
    }
    category->results = list;
    // The screen's data is the child, so the chosen category travels through the model and has to
    // be selected before the screen changes. With no subjects the category keeps its own totals
    // but holds an empty result list.
    shell.children().setSelectedCategory(category);
    shell.changeScreen(std::make_shared<ScreenVO>(ScreenVO{.id = ScreenConstants::SCREEN_RESULTS, .data = anna}));
    shell.settle(1.5);
}

// The first-run tips already seen, but for the scenes that show them.
void returningParent(NavigatorShell& shell)
{
    // Must run before the scene's screens are opened, as the flags are there to keep the tips from
    // appearing over them.
    for (const char* flag :
         {StoreKeyConstants::FIRST_RUN_METER, StoreKeyConstants::FIRST_RUN_CATEGORIES,
          StoreKeyConstants::FIRST_RUN_RESULTS_ALONE, StoreKeyConstants::FIRST_RUN_RESULTS_WITH_OTHERS}) {
        Utils::saveEncryptedBoolean(shell.harness().runtime().store(), flag, true);
    }
}

// The screen's scroller taken to its end, as far as a parent can scroll.
void scrolledToTheEnd(NavigatorShell& shell)
{
    // Finds the scroller by the type of the current screen; on a screen that is neither of these
    // two the pointer stays null and nothing moves.
    auto* screen = shell.navigator().currentScreen();
    platform::Scroller* scroller = nullptr;
    if (auto* view = dynamic_cast<CategoriesView*>(screen)) {
        scroller = view->container();
    } else if (auto* results = dynamic_cast<ResultsView*>(screen)) {
        scroller = results->list();
    }
    if (scroller != nullptr) {
        // Validated before the maximum is read, so that the end position comes from the current
        // layout. The short settle afterwards lets the new position take effect before the picture
        // is saved.
        scroller->validate();
        scroller->setVerticalScrollPosition(scroller->maxVerticalScrollPosition());
        shell.settle(0.1);
    }
}

// The name goes into the file name, so two scenes must not share one. The build function runs once
// per screen size, each time on a new shell, and has to set up everything it needs itself.
struct Scene {
    std::string name;
    std::function<void(NavigatorShell&)> build;
};

std::vector<Scene> scenes()
{
    return {
        {"categories-quizzes",
         [](NavigatorShell& shell) {
             returningParent(shell);
             categories(shell, kFullWeek);
         }},
        {"categories-quizzes-scrolled",
         [](NavigatorShell& shell) {
             returningParent(shell);
             categories(shell, kFullWeek);
             scrolledToTheEnd(shell);
         }},
        {"categories-no-quizzes",
         [](NavigatorShell& shell) {
             returningParent(shell);
             categories(shell, kNoQuizzes);
         }},
        {"categories-empty-week",
         [](NavigatorShell& shell) {
             returningParent(shell);
             categories(shell, kEmptyWeek);
         }},
        {"categories-first-run-tip",
         [](NavigatorShell& shell) {
             // Only the meter's tip counts as seen, because categories() passes through that
             // screen first; the categories flag stays unset so that its tip shows.
             Utils::saveEncryptedBoolean(shell.harness().runtime().store(), StoreKeyConstants::FIRST_RUN_METER, true);
             categories(shell, kFullWeek);
         }},
        {"results-alone-blue",
         [](NavigatorShell& shell) {
             returningParent(shell);
             results(shell, 3, kSubjects);
         }},
        {"results-alone-blue-scrolled",
         [](NavigatorShell& shell) {
             returningParent(shell);
             results(shell, 3, kSubjects);
             scrolledToTheEnd(shell);
         }},
        {"results-together-green",
         [](NavigatorShell& shell) {
             returningParent(shell);
             results(shell, 2, kSubjects);
         }},
        {"results-empty",
         [](NavigatorShell& shell) {
             returningParent(shell);
             results(shell, 3, {});
         }},
        {"results-first-run-tip",
         [](NavigatorShell& shell) {
             // The way to the results leads through the meter and the categories screen, so those
             // two tips are marked as seen. The results flags stay unset, which leaves the tip of
             // the results screen to appear.
             Utils::saveEncryptedBoolean(shell.harness().runtime().store(), StoreKeyConstants::FIRST_RUN_METER, true);
             Utils::saveEncryptedBoolean(shell.harness().runtime().store(), StoreKeyConstants::FIRST_RUN_CATEGORIES,
                                         true);
             results(shell, 2, kSubjects);
         }},
    };
}

constexpr const char* kTool = "categories gallery";

int run(const std::filesystem::path& out)
{
    std::filesystem::create_directories(out);
    const std::string market = "us";
    int written = 0;
    for (const Scene& scene : scenes()) {
        for (const auto& size : ScreenGallery::phoneSizes()) {
            // A new shell for each picture keeps models, listeners and the screen stack of one
            // scene out of the next. The locale is loaded after the shell exists but before the
            // scene builds screens that need its texts.
            NavigatorShell shell(size.width, size.height, market);
            if (!ScreenGallery::loadLocale(kTool, market)) {
                return 1;
            }
            scene.build(shell);
            // The first failure ends the whole run with 1; pictures already saved stay in the
            // folder, and the summary line is printed only when all scenes succeeded. Ten scenes
            // at five sizes make 50 screenshots.
            if (!ScreenGallery::save(kTool, shell.harness(), ScreenGallery::fileFor(out, scene.name, size))) {
                return 1;
            }
            ++written;
        }
    }
    std::printf("%s: %d screenshots in %s\n", kTool, written, out.c_str());
    return 0;
}

} // namespace
} // namespace kwibo

int main(int argc, char** argv)
{
    // The exit code is whatever galleryMain returns; run() is handed over as a callback that takes
    // the output folder and gives 0 or 1.
    return kwibo::screens::galleryMain(argc, argv, kwibo::kTool, kwibo::run);
}
