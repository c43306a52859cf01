/*
 * Signs the member in and out over the service client. The three sign-in calls differ only in path
 * and parameters and meet in postSignin, which posts and reads the answer; logout sends a DELETE
 * of its own.
 */
#include "app/data/remote/auth_remote_data_source_impl.h"

#include "app/network/dio_provider.h"

namespace tandrel {

QCoro::Task<SigninResponse> AuthRemoteDataSourceImpl::signin(SigninParams params) {
    // Not a coroutine: params become JSON here, before postSignin starts, so its task needs
    // nothing from this frame.
    return postSignin(QStringLiteral("v3/sign_in"), params.toJson());
}

QCoro::Task<SigninResponse> AuthRemoteDataSourceImpl::signinGoogle(SigninGoogleParams params) {
    return postSignin(QStringLiteral("v3/sign_in/google"), params.toJson());
}

QCoro::Task<SigninResponse> AuthRemoteDataSourceImpl::signinApple(SigninAppleParams params) {
    return postSignin(QStringLiteral("v3/sign_in/apple"), params.toJson());
}

// Path and query are taken by value so that they live in the coroutine frame across the await.
QCoro::Task<SigninResponse> AuthRemoteDataSourceImpl::postSignin(QString path, Json query) {
    const QString endpoint = DioProvider::baseUrl() + path;
    HttpResponse response = co_await callApiWithErrorParser(
        DioProvider::dioWithHeaderToken().post(endpoint, std::nullopt, std::move(query)),
        /*isLogin=*/true);
    co_return SigninResponse::fromJson(response.data());
}

QCoro::Task<LogoutResponse> AuthRemoteDataSourceImpl::logout() {
    const QString endpoint = DioProvider::baseUrl() + QStringLiteral("v1/sign_out");
    // Through the client's own request maker: it carries the client's timeouts.
    HttpResponse response =
        co_await callApiWithErrorParser(DioProvider::dioWithHeaderToken().del(endpoint));
    co_return LogoutResponse::fromJson(response.data());
}

}  // namespace tandrel
