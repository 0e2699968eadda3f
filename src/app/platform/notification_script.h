#pragma once

#include <string>
#include <string_view>
#include <vector>

// The tray balloon's texts and the PowerShell command that shows it. Standard C++ only,
// shared by the Windows and the Linux build.
class NotificationScript final
{
public:
    static constexpr std::string_view title = "Tidewell";
    static constexpr std::string_view text = "系统通知已开启。每日摘要会在早间提醒你。";

    // The script with both placeholders. Title and text reach it only as Base64 of their UTF-8
    // bytes, so no quote, line break or other character of theirs can change the script.
    static const std::string_view scriptTemplate;

    // The template with "__TITLE__" and "__BODY__" replaced by the Base64 of the two texts.
    static std::string build(std::string_view title, std::string_view body);

    // The six arguments of the hidden PowerShell process, the finished script last.
    static std::vector<std::string> powerShellArguments(std::string_view title, std::string_view body);
};
