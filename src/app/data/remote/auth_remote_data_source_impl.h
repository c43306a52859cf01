#pragma once

#include "app/data/remote/auth_remote_data_source.h"
#include "app/network/base_remote_source.h"

namespace tandrel {

// Sign-in calls send their parameters as the URL query with no body and take the access token
// from the answer's "token" header.
class AuthRemoteDataSourceImpl : public BaseRemoteSource, public AuthRemoteDataSource {
  public:
    QCoro::Task<SigninResponse> signin(SigninParams params) override;
    QCoro::Task<SigninResponse> signinGoogle(SigninGoogleParams params) override;
    QCoro::Task<SigninResponse> signinApple(SigninAppleParams params) override;
    QCoro::Task<LogoutResponse> logout() override;

  private:
    QCoro::Task<SigninResponse> postSignin(QString path, Json query);
};

}  // namespace tandrel
