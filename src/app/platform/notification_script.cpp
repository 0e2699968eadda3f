#include "platform/notification_script.h"

#include "core/base64.h"

namespace {

void replaceAll(std::string &text, std::string_view placeholder, std::string_view value)
{
    for (std::size_t pos = text.find(placeholder); pos != std::string::npos;
         pos = text.find(placeholder, pos + value.size())) {
        text.replace(pos, placeholder.size(), value);
    }
}

} // namespace

const std::string_view NotificationScript::scriptTemplate
    = "$ErrorActionPreference = 'Stop'\n"
      "Add-Type -AssemblyName System.Windows.Forms\n"
      "Add-Type -AssemblyName System.Drawing\n"
      "$title = [Text.Encoding]::UTF8.GetString([Convert]::FromBase64String('__TITLE__'))\n"
      "$body = [Text.Encoding]::UTF8.GetString([Convert]::FromBase64String('__BODY__'))\n"
      "$n = New-Object System.Windows.Forms.NotifyIcon\n"
      "$n.Icon = [System.Drawing.SystemIcons]::Information\n"
      "$n.Visible = $true\n"
      "$n.ShowBalloonTip(5000, $title, $body, [System.Windows.Forms.ToolTipIcon]::Info)\n"
      "Start-Sleep -Seconds 6\n"
      "$n.Dispose()\n";

std::string NotificationScript::build(std::string_view title, std::string_view body)
{
    std::string script(scriptTemplate);
    replaceAll(script, "__TITLE__", Base64::encode(title));
    replaceAll(script, "__BODY__", Base64::encode(body));
    return script;
}

std::vector<std::string> NotificationScript::powerShellArguments(std::string_view title, std::string_view body)
{
    return {"-NoProfile", "-NonInteractive", "-WindowStyle", "Hidden", "-Command", build(title, body)};
}
