/*
 * Serves a few fixed HTML pages and generated PNG avatars to callers that need no sign-in.
 * addRoutes binds each page's path to a handler that fills one shared HTML frame, while a single
 * pattern route hands the avatar id from the path to the picture renderer.
 */
#include "web_pages.h"

#include "exchange.h"
#include "png_avatar.h"

namespace tandrel::standin {

void WebPages::addRoutes(Router& router) {
    struct Page {
        const char* path;
        const char* title;
        const char* text;
    };
    static constexpr Page pages[] = {
        {"/", "Tandrel", "Welcome to the Tandrel web application (stand-in)."},
        {"/account/signup", "Create Account", "Create your Tandrel account."},
        {"/account/forgot-password", "Forgot Password", "Reset your Tandrel password."},
        {"/downloads", "Downloads", "Download the newest Tandrel desktop application."},
        {"/settings", "Settings", "Manage or delete your Tandrel account."},
    };
    for (const Page& entry : pages) {
        // The entry is captured by value, as the handler runs long after the loop variable is
        // gone.
        router.add("GET", entry.path, Access::Public,
                   [entry](Exchange& e) { page(e, entry.title, entry.text); });
    }
    router.add("GET", "/avatars/([A-Za-z0-9-]+)\\.png", Access::Public,
               [this](Exchange& e) { avatar(e); });
}

void WebPages::page(Exchange& exchange, const char* title, const char* text) {
    // Title and text go into the markup unchanged, so they must already be valid HTML.
    exchange.sendText(200,
                      std::string("<!doctype html><html><head><meta charset=\"utf-8\"><title>") +
                          title + "</title></head><body><h1>" + title + "</h1><p>" + text +
                          "</p></body></html>\n",
                      "text/html; charset=utf-8");
}

void WebPages::avatar(Exchange& exchange) {
    exchange.response().set_header("Cache-Control", "max-age=86400");
    exchange.sendText(200, PngAvatar::render(exchange.captures.at(0)), "image/png");
}

}  // namespace tandrel::standin
