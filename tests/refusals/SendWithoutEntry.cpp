// Sending a command whose body has no entry in the class's remote method list.
#include "RemoteCommon.h"

class Door : public vox::NetworkBehaviour {
 public:
  void DoOpen() {}
  void DoClose() {}
  void CmdOpen() { Remote::Send<&Door::DoOpen>(*this); }
#ifdef REFUSE
  void CmdClose() { Remote::Send<&Door::DoClose>(*this); }
#endif
  using Remote = vox::RemoteMethodList<Door, vox::NoRemoteMethods, vox::Command<"Door.CmdOpen", &Door::DoOpen, 1>>;
  const vox::RemoteMethodTable* RemoteMethods() const override { return Remote::Table(); }
};
