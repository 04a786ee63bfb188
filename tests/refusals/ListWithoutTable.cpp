// A class with a remote method list that does not answer RemoteMethods() with it: its commands
// would reach the server and find no entry.
#include "RemoteCommon.h"

class Door : public vox::NetworkBehaviour {
 public:
  void DoOpen() {}
  void CmdOpen() { Remote::Send<&Door::DoOpen>(*this); }
  using Remote = vox::RemoteMethodList<Door, vox::NoRemoteMethods, vox::Command<"Door.CmdOpen", &Door::DoOpen, 1>>;
#ifndef REFUSE
  const vox::RemoteMethodTable* RemoteMethods() const override { return Remote::Table(); }
#endif
};
