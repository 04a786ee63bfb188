// Two entries under one name (and so one id): the second could never be called.
#include "RemoteCommon.h"

class Door : public vox::NetworkBehaviour {
 public:
  void DoOpen() {}
  void DoClose() {}
  void CmdOpen() { Remote::Send<&Door::DoOpen>(*this); }
#ifdef REFUSE
  using Remote = vox::RemoteMethodList<Door, vox::NoRemoteMethods, vox::Command<"Door.CmdOpen", &Door::DoOpen, 1>,
                                       vox::Command<"Door.CmdOpen", &Door::DoClose, 1>>;
#else
  using Remote = vox::RemoteMethodList<Door, vox::NoRemoteMethods, vox::Command<"Door.CmdOpen", &Door::DoOpen, 1>,
                                       vox::Command<"Door.CmdClose", &Door::DoClose, 1>>;
#endif
  const vox::RemoteMethodTable* RemoteMethods() const override { return Remote::Table(); }
};
