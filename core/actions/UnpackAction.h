// "Descompactar Simulador": the user picks a folder, the medium's unzip tool
// unpacks the simulator archive into a ZUK folder inside it, and once the
// tool has ended the simulator is offered for start, or a warning is shown.
#pragma once

#include <cstdint>
#include <string>

#include "core/interfaces/ButtonSwitch.h"
#include "core/interfaces/Platform.h"
#include "core/wrappers/ProcessWait.h"
#include "core/wrappers/ShellOps.h"

namespace zuk {

inline constexpr const char* kFolderPrompt = "Please select a folder:";
inline constexpr const char* kStartQuestion = "Você deseja iniciar o Simulador?";
inline constexpr const char* kUnpackWarning =
    "Ocorreu um erro ao descompactar o arquivo do simulador devido à erros de permissão.\r\n"
    "Favor executar o passo 3 do arquivo Readme manualmente.";

// The chosen folder, one backslash, and ZUK.
std::string TargetFolderFor(const std::string& chosenFolder);

// The unzip tool's command line for the given target folder. The platform
// alone decides it (its application folder), so a tool that checks a medium
// can compose the line without a window.
std::string UnzipCommandLine(Platform& platform, const std::string& targetFolder);

// What the Click handler of cmdsimvec runs. The folder dialog is owned by
// ownerWindow; the unzip tool is waited for through waiter.
void RunUnpackAction(ButtonSwitch& buttons, Platform& platform, ShellOps& shell, ProcessWaiter& waiter,
                     std::uint32_t ownerWindow);

}  // namespace zuk
