# Settings baked into the build. Each one can be overridden at run time by an environment
# variable of the same name (see src/flavors/settings.cpp). The defaults are the local
# stand-in service's development values; no production secret lives in this repository.
set(TANDREL_API_ORIGIN "http://127.0.0.1:8787" CACHE STRING "Service API origin")
set(TANDREL_WEB_ORIGIN "http://127.0.0.1:8787" CACHE STRING "Web application origin")
set(TANDREL_GOOGLE_AUTH_ENDPOINT "http://127.0.0.1:8787/o/oauth2/v2/auth" CACHE STRING "OAuth authorization endpoint")
set(TANDREL_GOOGLE_TOKEN_ENDPOINT "http://127.0.0.1:8787/token" CACHE STRING "OAuth token endpoint")
set(TANDREL_GOOGLE_CLIENT_ID "100000000001-tandreldesktopdevclient000000000.apps.googleusercontent.com" CACHE STRING "OAuth desktop client identifier")
set(TANDREL_GOOGLE_CLIENT_SECRET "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" CACHE STRING "OAuth desktop client secret")
set(TANDREL_APPLE_ID_URL "https://appleid.apple.com/account/manage" CACHE STRING "Apple ID account page")
set(TANDREL_CHAT_CIPHER_KEY "tandrel-chat-key18" CACHE STRING "Chat cipher key (18 characters)")
set(TANDREL_CA_FILE "" CACHE STRING "Extra CA certificate file to trust (for the stand-in's TLS mode)")

# The program's reverse-DNS id, used everywhere it is named: desktop entry, icons, metainfo,
# session-bus name, autostart entry and the id the window system sees. Not a setting.
set(TANDREL_APP_ID "app.tandrel.Desktop")

set(TANDREL_SETTING_NAMES
  TANDREL_API_ORIGIN TANDREL_WEB_ORIGIN TANDREL_GOOGLE_AUTH_ENDPOINT TANDREL_GOOGLE_TOKEN_ENDPOINT
  TANDREL_GOOGLE_CLIENT_ID TANDREL_GOOGLE_CLIENT_SECRET TANDREL_APPLE_ID_URL TANDREL_CHAT_CIPHER_KEY
  TANDREL_CA_FILE)

# Adds the settings as compile definitions (TANDREL_DEFAULT_<NAME>) to a target.
function(tandrel_add_setting_definitions target)
  foreach(name IN LISTS TANDREL_SETTING_NAMES)
    string(REPLACE "TANDREL_" "" short ${name})
    target_compile_definitions(${target} PRIVATE "TANDREL_DEFAULT_${short}=\"${${name}}\"")
  endforeach()
  target_compile_definitions(${target} PRIVATE "TANDREL_VERSION=\"${PROJECT_VERSION}\"")
endfunction()

# The id reaches the one file that names it, so that every other compile command stays as it
# was. A source property holds in the directory that sets it: each directory that compiles the
# file calls this.
function(tandrel_define_app_id source)
  set_source_files_properties(${source} PROPERTIES
    COMPILE_DEFINITIONS "TANDREL_APP_ID=\"${TANDREL_APP_ID}\"")
endfunction()
