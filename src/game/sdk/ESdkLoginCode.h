#pragma once

// Results of the one-call login.
enum class ESdkLoginCode {
  InitFail = 0,
  LoginFail = 1,
  Forbidden = 2,
  DeviceForbidden = 3,
  TooYoung = 4,
  AntiInvalid = 5,
  LoginComplate = 6,
  AuthenticationCancel = 7,
  AuthenticationClose = 8,
  InitSdkFail = 9,
};

// Class of a failed guest or WeChat login.
enum class ELoginFailStatus {
  NetError = 0,
  ConfigError = 1,
  UserForbidden = 2,
  DeviceForbidden = 3,
  Other = 4,
};
