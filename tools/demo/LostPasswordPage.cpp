/*
 * Builds the two pages of the lost-password flow as complete HTML strings. Both public functions
 * put together a title and a body and hand them to one template, which adds the head, the inline
 * styles and the closing note. There is no shared state and no order of calls: each call returns a
 * fresh string.
 */
#include "demo/LostPasswordPage.h"

namespace kwibo::demo {

namespace {

// Both arguments go into the markup exactly as given, with no escaping, so they must be text of
// our own that is already valid HTML.
std::string page(const std::string& title, const std::string& body)
{
    // The raw strings use the empty delimiter, so a closing parenthesis directly followed by a
    // double quote ends the literal. Keep that pair out of the CSS and HTML.
    return R"(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>)" + title +
           R"( · Kwibo</title>
<style>
  html { -webkit-text-size-adjust: 100%; }
  body { margin: 0; background: #E2E0D3; color: #193335;
         font-family: "Comfortaa", "DejaVu Sans", Verdana, sans-serif; }
  main { max-width: 26rem; margin: 0 auto; padding: 1.25rem 1rem 2rem; }
  .brand { font-size: 1.6rem; font-weight: bold; color: #18C2CF; letter-spacing: .02em; margin: .25rem 0 1rem; }
  .card { background: #FFFFFF; border-radius: 1rem; padding: 1.4rem 1.2rem;
          box-shadow: 0 2px 8px rgba(25, 51, 53, .14); }
  h1 { font-size: 1.3rem; margin: 0 0 .8rem; }
  p { line-height: 1.5; color: #6E6E6E; margin: 0 0 1rem; }
  label { display: block; font-weight: bold; margin-bottom: .45rem; }
  input[type=email] { width: 100%; box-sizing: border-box; font: inherit; font-size: 1rem; color: #193335;
                      padding: .75rem .85rem; border: 2px solid #CFCCBE; border-radius: .6rem; background: #FFFFFF; }
  input[type=email]:focus { outline: none; border-color: #18C2CF; }
  button { margin-top: 1.1rem; width: 100%; font: inherit; font-size: 1.05rem; font-weight: bold; color: #FFFFFF;
           background: #18C2CF; border: 0; border-radius: .6rem; padding: .85rem; cursor: pointer; }
  button:active { background: #14A8B3; }
  .problem { color: #B3261E; background: #FDECEA; border-radius: .5rem; padding: .6rem .75rem; }
  .note { font-size: .85rem; margin: 1.2rem 0 0; }
  .done { font-size: 2.4rem; line-height: 1; margin: 0 0 .6rem; color: #03C198; }
</style>
</head>
<body>
<main>
<div class="brand">kwibo</div>
<div class="card">
)" + body +
           R"(</div>
<p class="note">This is the Kwibo demo server on your own computer: no e-mail is sent.</p>
</main>
</body>
</html>
)";
}

} // namespace

std::string LostPasswordPage::form(const std::string& problem)
{
    std::string body = "<h1>Forgot your password?</h1>\n";
    // An empty problem, the default, leaves the paragraph out altogether, so no empty red box
    // shows on the first visit.
    if (!problem.empty()) {
        body += "<p class=\"problem\">" + problem + "</p>\n";
    }
    // The action is relative, so the form posts beside the address the page came from. The
    // required, email and maxlength checks act only in the browser; the code that receives the
    // post cannot count on them.
    body +=
        R"(<p>Enter the e-mail address of your Kwibo parent account. We will send you a link to choose a new password.</p>
<form method="post" action="lostpassword">
<label for="email">E-mail address</label>
<input id="email" name="email" type="email" autocomplete="email" inputmode="email" required maxlength="254" placeholder="you@example.com">
<button type="submit">Send me a link</button>
</form>
)";
    return page("Forgot your password?", body);
}

// Takes no argument, so the answer is the same for every address and cannot tell whether an
// account exists.
std::string LostPasswordPage::sent()
{
    return page("Check your mailbox", R"(<div class="done">&#10003;</div>
<h1>Check your mailbox</h1>
<p>If a Kwibo account belongs to that address, we have sent it a link to choose a new password. The link works for 24 hours.</p>
<p>Then log in to the app with your new password.</p>
)");
}

} // namespace kwibo::demo
