#include "app/data/repository/auth_repository_impl.h"

#include "app/data/data_layer.h"

namespace tandrel {

AuthRepositoryImpl::AuthRepositoryImpl()
    : remote_(findDataLayer<AuthRemoteDataSource>("AuthRemoteDataSource")) {}

QCoro::Task<SigninResponse> AuthRepositoryImpl::signin(SigninParams params) {
    // The copy keeps the source alive for the whole call.
    auto remote = remote_;
    co_return co_await remote->signin(std::move(params));
}

QCoro::Task<SigninResponse> AuthRepositoryImpl::signinGoogle(SigninGoogleParams params) {
    // The copy keeps the source alive for the whole call.
    auto remote = remote_;
    co_return co_await remote->signinGoogle(std::move(params));
}

QCoro::Task<SigninResponse> AuthRepositoryImpl::signinApple(SigninAppleParams params) {
    // The copy keeps the source alive for the whole call.
    auto remote = remote_;
    co_return co_await remote->signinApple(std::move(params));
}

QCoro::Task<LogoutResponse> AuthRepositoryImpl::logout() {
    // The copy keeps the source alive for the whole call.
    auto remote = remote_;
    co_return co_await remote->logout();
}

}  // namespace tandrel
