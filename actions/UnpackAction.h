// "Descompactar Simulador": the user picks a folder, the medium's unzip tool
// unpacks the simulator archive into a ZUK folder inside it, and once the
// tool has ended the simulator is offered for start, or a warning is shown.
#pragma once

#include <string>

namespace zuk {

class Form1;
class Platform;

inline constexpr const char* kFolderPrompt = "Please select a folder:";
inline constexpr const char* kStartQuestion = "Voc\xC3\xAA deseja iniciar o Simulador?";
inline constexpr const char* kUnpackWarning =
    "Ocorreu um erro ao descompactar o arquivo do simulador devido \xC3\xA0 erros de permiss\xC3\xA3o.\r\n"
    "Favor executar o passo 3 do arquivo Readme manualmente.";

// The chosen folder, one backslash, and ZUK.
std::string TargetFolderFor(const std::string& chosenFolder);

// The unzip tool's command line for the given target folder. The platform
// alone decides it (its application folder), so a tool that checks a medium
// can compose the line without a window.
std::string UnzipCommandLine(Platform& platform, const std::string& targetFolder);
std::string UnzipCommandLine(Form1& form, const std::string& targetFolder);

// The Click handler of cmdsimvec.
void RunUnpackAction(Form1& form);

}  // namespace zuk
