#pragma once
// Registers the certificate generator component with the program's
// dispatcher: the commands 4019 ("Form &16 Certificate") and 5007 ("Form
// &16AA Certificate") then make a clsCertgen each.
namespace tds::certgen {
void RegisterCertgenCommands();
} // namespace tds::certgen
