/*
 * Abstract interface through which callers sign in and out without depending on where the requests
 * go.
 */
#pragma once

#include <QCoro/QCoroTask>

#include "app/data/model/request/signin_apple_params.h"
#include "app/data/model/request/signin_google_params.h"
#include "app/data/model/request/signin_params.h"
#include "app/data/model/response/logout_response.h"
#include "app/data/model/response/signin_response.h"

namespace tandrel {

// Sign-in and sign-out.
class AuthRepository {
  public:
    virtual ~AuthRepository() = default;
    // The three sign-in methods take different params but share one response type, so callers can
    // handle the result alike.
    virtual QCoro::Task<SigninResponse> signin(SigninParams params) = 0;
    virtual QCoro::Task<SigninResponse> signinGoogle(SigninGoogleParams params) = 0;
    virtual QCoro::Task<SigninResponse> signinApple(SigninAppleParams params) = 0;
    virtual QCoro::Task<LogoutResponse> logout() = 0;
};

}  // namespace tandrel
