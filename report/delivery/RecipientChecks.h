// Recipient state checks: is this console user, user group or external
// (directory) group disabled?
//
// What a missing row or a database error means, by kind:
//  - user: no row counts as not disabled (callers rely on it); a database
//    error is logged and counts as disabled, so the recipient is skipped;
//  - the directory provider of a user: no row leaves the user's own state;
//    a database error counts as disabled; a user whose own row is disabled
//    stays disabled whatever the provider read gives;
//  - user group and its provider, external group: no row or an error counts
//    as disabled.
//
// The job road's check of the schedule owner or a permission group asks
// for the state itself (userState, groupState): there a database error is
// an error of the job, never a disabled owner.  So do the recipients of a
// mail (extGroupState too): a recipient whose state cannot be read gets no
// mail, and the mail step fails.
#pragma once

enum class RcpState { Enabled, Disabled, DatabaseError };
RcpState userState(unsigned int userId);
RcpState groupState(unsigned int groupId);
RcpState extGroupState(unsigned int groupId);
inline RcpState userOrGroupState(unsigned int id, bool isUser) { return isUser ? userState(id) : groupState(id); }

bool isUserDisabled(unsigned int userId);
bool isGroupDisabled(unsigned int groupId);
bool isExtGroupDisabled(unsigned int groupId);
