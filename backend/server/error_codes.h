#pragma once

// Envelope codes of the error answers. 0 is success; the first three digits repeat the HTTP
// status so that a log line is readable without a table.
namespace ErrorCode {
inline constexpr int invalidInput = 40000;
inline constexpr int missingToken = 40100;
inline constexpr int invalidToken = 40101;
inline constexpr int badCredentials = 40102;
inline constexpr int forbidden = 40300;
inline constexpr int notFound = 40400;
inline constexpr int methodNotAllowed = 40500;
inline constexpr int requestTimeout = 40800;
inline constexpr int conflict = 40900;
inline constexpr int topicLimit = 40901;
inline constexpr int payloadTooLarge = 41300;
inline constexpr int tooManyAttempts = 42900;
inline constexpr int headerTooLarge = 43100;
inline constexpr int internalError = 50000;
inline constexpr int serviceUnavailable = 50300;
} // namespace ErrorCode
