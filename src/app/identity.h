// The application's identity, fixed at build time.
#pragma once

namespace vexa {

inline constexpr const char* kProductName = "VEXA";
inline constexpr const char* kAppVersion = "0.7.3";
inline constexpr const char* kAppIdentifier = "com.vexa.app";
inline constexpr const char* kDatabaseFileName = "vexa.db";
inline constexpr const char* kWindowTitle = "VEXA 进销存";

}  // namespace vexa
