/*
 * Declares the AuthRepository that hands sign-in and sign-out to a remote source.
 */
#pragma once

#include <memory>

#include "app/data/remote/auth_remote_data_source.h"
#include "app/data/repository/auth_repository.h"

namespace tandrel {

// Forwards every call to the remote data source unchanged.
class AuthRepositoryImpl : public AuthRepository {
  public:
    // Looks the source up once, so later calls do not repeat the lookup.
    AuthRepositoryImpl();
    QCoro::Task<SigninResponse> signin(SigninParams params) override;
    QCoro::Task<SigninResponse> signinGoogle(SigninGoogleParams params) override;
    QCoro::Task<SigninResponse> signinApple(SigninAppleParams params) override;
    QCoro::Task<LogoutResponse> logout() override;

  private:
    // Shared, so that a running call can hold its own copy and outlive this repository.
    std::shared_ptr<AuthRemoteDataSource> remote_;
};

}  // namespace tandrel
