<?xml version="1.0" encoding="UTF-8"?>
<!--
  Backup job summary in XML form to HTML: title, report details, the
  criteria with their labels, the summary table (one row per
  Rpt_BackupSummary), the job table (one row per Rpt_BackupJobDetails) and
  the report's notes (one item per Rpt_Report_Note: the line that rows were
  left out for the user's rights).
  Each table has its columns in the order of the report's own tables, under
  their captions; a column shows when some row of its table carries a
  value in it (a field written empty in every row gives no column).
-->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
<xsl:output method="html" encoding="UTF-8" indent="yes" doctype-system="about:legacy-compat"/>

<xsl:variable name="s.groupName" select="boolean(/Rpt_BackupJobSummary/Rpt_BackupSummary/@groupName[. != ''])"/>
<xsl:variable name="s.clientName" select="boolean(/Rpt_BackupJobSummary/Rpt_BackupSummary/@clientName[. != ''])"/>
<xsl:variable name="s.total" select="boolean(/Rpt_BackupJobSummary/Rpt_BackupSummary/@total[. != ''])"/>
<xsl:variable name="s.completed" select="boolean(/Rpt_BackupJobSummary/Rpt_BackupSummary/@completed[. != ''])"/>
<xsl:variable name="s.completedWithErrors" select="boolean(/Rpt_BackupJobSummary/Rpt_BackupSummary/@completedWithErrors[. != ''])"/>
<xsl:variable name="s.furtherJobs" select="boolean(/Rpt_BackupJobSummary/Rpt_BackupSummary/@furtherJobs[. != ''])"/>
<xsl:variable name="s.killed" select="boolean(/Rpt_BackupJobSummary/Rpt_BackupSummary/@killed[. != ''])"/>
<xsl:variable name="s.unsuccessful" select="boolean(/Rpt_BackupJobSummary/Rpt_BackupSummary/@unsuccessful[. != ''])"/>
<xsl:variable name="s.running" select="boolean(/Rpt_BackupJobSummary/Rpt_BackupSummary/@running[. != ''])"/>
<xsl:variable name="s.delayed" select="boolean(/Rpt_BackupJobSummary/Rpt_BackupSummary/@delayed[. != ''])"/>
<xsl:variable name="s.noBackup" select="boolean(/Rpt_BackupJobSummary/Rpt_BackupSummary/@noBackup[. != ''])"/>
<xsl:variable name="s.noRun" select="boolean(/Rpt_BackupJobSummary/Rpt_BackupSummary/@noRun[. != ''])"/>
<xsl:variable name="s.skipped" select="boolean(/Rpt_BackupJobSummary/Rpt_BackupSummary/@skipped[. != ''])"/>
<xsl:variable name="s.committed" select="boolean(/Rpt_BackupJobSummary/Rpt_BackupSummary/@committed[. != ''])"/>
<xsl:variable name="s.sizeUnit" select="boolean(/Rpt_BackupJobSummary/Rpt_BackupSummary/@sizeUnit[. != ''])"/>
<xsl:variable name="s.applicationSize" select="boolean(/Rpt_BackupJobSummary/Rpt_BackupSummary/@applicationSize[. != ''])"/>
<xsl:variable name="s.compressionSaving" select="boolean(/Rpt_BackupJobSummary/Rpt_BackupSummary/@compressionSaving[. != ''])"/>
<xsl:variable name="s.sizeOnMedia" select="boolean(/Rpt_BackupJobSummary/Rpt_BackupSummary/@sizeOnMedia[. != ''])"/>
<xsl:variable name="s.mediaSaving" select="boolean(/Rpt_BackupJobSummary/Rpt_BackupSummary/@mediaSaving[. != ''])"/>
<xsl:variable name="s.startTime" select="boolean(/Rpt_BackupJobSummary/Rpt_BackupSummary/@startTime[. != ''])"/>
<xsl:variable name="s.endTime" select="boolean(/Rpt_BackupJobSummary/Rpt_BackupSummary/@endTime[. != ''])"/>
<xsl:variable name="s.objects" select="boolean(/Rpt_BackupJobSummary/Rpt_BackupSummary/@objects[. != ''])"/>
<xsl:variable name="s.failedFiles" select="boolean(/Rpt_BackupJobSummary/Rpt_BackupSummary/@failedFiles[. != ''])"/>
<xsl:variable name="s.failedFolders" select="boolean(/Rpt_BackupJobSummary/Rpt_BackupSummary/@failedFolders[. != ''])"/>
<xsl:variable name="j.client" select="boolean(/Rpt_BackupJobSummary/Rpt_BackupJobDetails/@client[. != ''])"/>
<xsl:variable name="j.clientGroups" select="boolean(/Rpt_BackupJobSummary/Rpt_BackupJobDetails/@clientGroups[. != ''])"/>
<xsl:variable name="j.agent" select="boolean(/Rpt_BackupJobSummary/Rpt_BackupJobDetails/@agent[. != ''])"/>
<xsl:variable name="j.instance" select="boolean(/Rpt_BackupJobSummary/Rpt_BackupJobDetails/@instance[. != ''])"/>
<xsl:variable name="j.backupSet" select="boolean(/Rpt_BackupJobSummary/Rpt_BackupJobDetails/@backupSet[. != ''])"/>
<xsl:variable name="j.subclient" select="boolean(/Rpt_BackupJobSummary/Rpt_BackupJobDetails/@subclient[. != ''])"/>
<xsl:variable name="j.cellName" select="boolean(/Rpt_BackupJobSummary/Rpt_BackupJobDetails/@cellName[. != ''])"/>
<xsl:variable name="j.storagePolicy" select="boolean(/Rpt_BackupJobSummary/Rpt_BackupJobDetails/@storagePolicy[. != ''])"/>
<xsl:variable name="j.logStoragePolicy" select="boolean(/Rpt_BackupJobSummary/Rpt_BackupJobDetails/@logStoragePolicy[. != ''])"/>
<xsl:variable name="j.jobId" select="boolean(/Rpt_BackupJobSummary/Rpt_BackupJobDetails/@jobId[. != ''])"/>
<xsl:variable name="j.status" select="boolean(/Rpt_BackupJobSummary/Rpt_BackupJobDetails/@status[. != ''])"/>
<xsl:variable name="j.statusGroup" select="boolean(/Rpt_BackupJobSummary/Rpt_BackupJobDetails/@statusGroup[. != ''])"/>
<xsl:variable name="j.failureErrorCode" select="boolean(/Rpt_BackupJobSummary/Rpt_BackupJobDetails/@failureErrorCode[. != ''])"/>
<xsl:variable name="j.backupLevel" select="boolean(/Rpt_BackupJobSummary/Rpt_BackupJobDetails/@backupLevel[. != ''])"/>
<xsl:variable name="j.scanType" select="boolean(/Rpt_BackupJobSummary/Rpt_BackupJobDetails/@scanType[. != ''])"/>
<xsl:variable name="j.startTime" select="boolean(/Rpt_BackupJobSummary/Rpt_BackupJobDetails/@startTime[. != ''])"/>
<xsl:variable name="j.writeStartTime" select="boolean(/Rpt_BackupJobSummary/Rpt_BackupJobDetails/@writeStartTime[. != ''])"/>
<xsl:variable name="j.endTime" select="boolean(/Rpt_BackupJobSummary/Rpt_BackupJobDetails/@endTime[. != ''])"/>
<xsl:variable name="j.writeEndTime" select="boolean(/Rpt_BackupJobSummary/Rpt_BackupJobDetails/@writeEndTime[. != ''])"/>
<xsl:variable name="j.sizeUnit" select="boolean(/Rpt_BackupJobSummary/Rpt_BackupJobDetails/@sizeUnit[. != ''])"/>
<xsl:variable name="j.applicationSize" select="boolean(/Rpt_BackupJobSummary/Rpt_BackupJobDetails/@applicationSize[. != ''])"/>
<xsl:variable name="j.compressionSaving" select="boolean(/Rpt_BackupJobSummary/Rpt_BackupJobDetails/@compressionSaving[. != ''])"/>
<xsl:variable name="j.backupSize" select="boolean(/Rpt_BackupJobSummary/Rpt_BackupJobDetails/@backupSize[. != ''])"/>
<xsl:variable name="j.currentSize" select="boolean(/Rpt_BackupJobSummary/Rpt_BackupJobDetails/@currentSize[. != ''])"/>
<xsl:variable name="j.transferredData" select="boolean(/Rpt_BackupJobSummary/Rpt_BackupJobDetails/@transferredData[. != ''])"/>
<xsl:variable name="j.sizeOnMedia" select="boolean(/Rpt_BackupJobSummary/Rpt_BackupJobDetails/@sizeOnMedia[. != ''])"/>
<xsl:variable name="j.spaceSaving" select="boolean(/Rpt_BackupJobSummary/Rpt_BackupJobDetails/@spaceSaving[. != ''])"/>
<xsl:variable name="j.sizeChange" select="boolean(/Rpt_BackupJobSummary/Rpt_BackupJobDetails/@sizeChange[. != ''])"/>
<xsl:variable name="j.transferTime" select="boolean(/Rpt_BackupJobSummary/Rpt_BackupJobDetails/@transferTime[. != ''])"/>
<xsl:variable name="j.currentTransferTime" select="boolean(/Rpt_BackupJobSummary/Rpt_BackupJobDetails/@currentTransferTime[. != ''])"/>
<xsl:variable name="j.throughput" select="boolean(/Rpt_BackupJobSummary/Rpt_BackupJobDetails/@throughput[. != ''])"/>
<xsl:variable name="j.currentThroughput" select="boolean(/Rpt_BackupJobSummary/Rpt_BackupJobDetails/@currentThroughput[. != ''])"/>
<xsl:variable name="j.objects" select="boolean(/Rpt_BackupJobSummary/Rpt_BackupJobDetails/@objects[. != ''])"/>
<xsl:variable name="j.failedFiles" select="boolean(/Rpt_BackupJobSummary/Rpt_BackupJobDetails/@failedFiles[. != ''])"/>
<xsl:variable name="j.failedFolders" select="boolean(/Rpt_BackupJobSummary/Rpt_BackupJobDetails/@failedFolders[. != ''])"/>
<xsl:variable name="j.destination" select="boolean(/Rpt_BackupJobSummary/Rpt_BackupJobDetails/@destination[. != ''])"/>
<xsl:variable name="j.retentionPeriod" select="boolean(/Rpt_BackupJobSummary/Rpt_BackupJobDetails/@retentionPeriod[. != ''])"/>
<xsl:variable name="j.retentionType" select="boolean(/Rpt_BackupJobSummary/Rpt_BackupJobDetails/@retentionType[. != ''])"/>
<xsl:variable name="j.drives" select="boolean(/Rpt_BackupJobSummary/Rpt_BackupJobDetails/@drives[. != ''])"/>
<xsl:variable name="j.mediaAgent" select="boolean(/Rpt_BackupJobSummary/Rpt_BackupJobDetails/@mediaAgent[. != ''])"/>
<xsl:variable name="j.user" select="boolean(/Rpt_BackupJobSummary/Rpt_BackupJobDetails/@user[. != ''])"/>
<xsl:variable name="j.currentPhase" select="boolean(/Rpt_BackupJobSummary/Rpt_BackupJobDetails/@currentPhase[. != ''])"/>
<xsl:variable name="j.stubSize" select="boolean(/Rpt_BackupJobSummary/Rpt_BackupJobDetails/@stubSize[. != ''])"/>
<xsl:variable name="j.trueUp" select="boolean(/Rpt_BackupJobSummary/Rpt_BackupJobDetails/@trueUp[. != ''])"/>
<xsl:variable name="j.scanTypeChangeReason" select="boolean(/Rpt_BackupJobSummary/Rpt_BackupJobDetails/@scanTypeChangeReason[. != ''])"/>
<xsl:variable name="j.systemStateSkipReason" select="boolean(/Rpt_BackupJobSummary/Rpt_BackupJobDetails/@systemStateSkipReason[. != ''])"/>
<xsl:variable name="j.failureReason" select="boolean(/Rpt_BackupJobSummary/Rpt_BackupJobDetails/@failureReason[. != ''])"/>
<xsl:variable name="j.jobDescription" select="boolean(/Rpt_BackupJobSummary/Rpt_BackupJobDetails/@jobDescription[. != ''])"/>
<xsl:variable name="j.clientDescription" select="boolean(/Rpt_BackupJobSummary/Rpt_BackupJobDetails/@clientDescription[. != ''])"/>
<xsl:variable name="j.agentDescription" select="boolean(/Rpt_BackupJobSummary/Rpt_BackupJobDetails/@agentDescription[. != ''])"/>
<xsl:variable name="j.instanceDescription" select="boolean(/Rpt_BackupJobSummary/Rpt_BackupJobDetails/@instanceDescription[. != ''])"/>
<xsl:variable name="j.backupSetDescription" select="boolean(/Rpt_BackupJobSummary/Rpt_BackupJobDetails/@backupSetDescription[. != ''])"/>
<xsl:variable name="j.subclientDescription" select="boolean(/Rpt_BackupJobSummary/Rpt_BackupJobDetails/@subclientDescription[. != ''])"/>

<xsl:template match="/">
<html>
<head>
<meta http-equiv="Content-Type" content="text/html; charset=utf-8"/>
<title><xsl:value-of select="Rpt_BackupJobSummary/Rpt_Report_TitleInfo/@title"/></title>
<style type="text/css">
body { font-family: Arial, Helvetica, sans-serif; font-size: 10pt; }
table { border-collapse: collapse; margin-bottom: 16px; }
th { background-color: #CCCCCC; border: 1px solid #808080; padding: 3px; text-align: center; }
td { border: 1px solid #808080; padding: 3px; vertical-align: top; }
td.number { text-align: right; }
caption { background-color: #000080; color: #FFFFFF; font-weight: bold; padding: 3px; text-align: center; }
</style>
</head>
<body>
<xsl:apply-templates select="Rpt_BackupJobSummary"/>
</body>
</html>
</xsl:template>

<xsl:template match="Rpt_BackupJobSummary">
<h1><xsl:value-of select="Rpt_Report_TitleInfo/@title"/></h1>
<hr/>
<xsl:apply-templates select="Rpt_Report_Details"/>
<xsl:apply-templates select="Rpt_Report_Criteria"/>
<xsl:call-template name="summaryTable"/>
<xsl:call-template name="jobTable"/>
<xsl:if test="not(Rpt_BackupSummary) and not(Rpt_BackupJobDetails)">
<p class="nodata">The report holds no jobs.</p>
</xsl:if>
<xsl:if test="Rpt_Report_Note">
<h3>Notes</h3>
<ul class="notes">
<xsl:for-each select="Rpt_Report_Note"><li><xsl:value-of select="@text"/></li></xsl:for-each>
</ul>
</xsl:if>
</xsl:template>

<xsl:template match="Rpt_Report_Details">
<p class="details">
<xsl:if test="@version">Version: <xsl:value-of select="@version"/><br/></xsl:if>
<xsl:if test="@reportTime">Report time: <xsl:value-of select="@reportTime"/><br/></xsl:if>
<xsl:if test="@domainId">Domain ID: <xsl:value-of select="@domainId"/><br/></xsl:if>
<xsl:if test="@serverName">Management server: <xsl:value-of select="@serverName"/><br/></xsl:if>
</p>
</xsl:template>

<xsl:template match="Rpt_Report_Criteria">
<xsl:if test="@* | *">
<h3>Report criteria</h3>
<ul class="criteria">
<xsl:if test="not(@relativeTime[. != ''] or @fromTime[. != ''] or @toTime[. != ''])"><li>Time range: All</li></xsl:if>
<xsl:if test="@relativeTime"><li>Relative time: <xsl:value-of select="@relativeTime"/></li></xsl:if>
<xsl:if test="@fromTime"><li>From: <xsl:value-of select="@fromTime"/></li></xsl:if>
<xsl:if test="@toTime"><li>To: <xsl:value-of select="@toTime"/></li></xsl:if>
<xsl:if test="@timeZone"><li>Time zone: <xsl:value-of select="@timeZone"/></li></xsl:if>
<xsl:if test="@agentTypes"><li>Agent types: <xsl:value-of select="@agentTypes"/></li></xsl:if>
<xsl:if test="@subclients"><li>Subclients: <xsl:value-of select="@subclients"/></li></xsl:if>
<xsl:if test="@subclientDescription"><li>Subclient description: <xsl:value-of select="@subclientDescription"/></li></xsl:if>
<xsl:if test="@jobId"><li>Job ID: <xsl:value-of select="@jobId"/></li></xsl:if>
<xsl:if test="@jobStatus"><li>Job status: <xsl:value-of select="@jobStatus"/></li></xsl:if>
<xsl:if test="@backupLevel"><li>Backup level: <xsl:value-of select="@backupLevel"/></li></xsl:if>
<xsl:if test="@jobOperation"><li>Job operation: <xsl:value-of select="@jobOperation"/></li></xsl:if>
<xsl:if test="@groupBy"><li>Group by: <xsl:value-of select="@groupBy"/></li></xsl:if>
<xsl:if test="@includeList"><li>Include: <xsl:value-of select="@includeList"/></li></xsl:if>
<xsl:if test="@sizeUnit"><li>Size unit: <xsl:value-of select="@sizeUnit"/></li></xsl:if>
<xsl:if test="@throughputUnit"><li>Throughput unit: <xsl:value-of select="@throughputUnit"/></li></xsl:if>
<xsl:if test="@sizeChange"><li>Size change: <xsl:value-of select="@sizeChange"/></li></xsl:if>
<xsl:if test="@retentionJobs"><li>Retention: <xsl:value-of select="@retentionJobs"/></li></xsl:if>
<xsl:if test="@mediaAgents"><li>Media agents: <xsl:value-of select="@mediaAgents"/></li></xsl:if>
<xsl:if test="@locale"><li>Locale: <xsl:value-of select="@locale"/></li></xsl:if>
<xsl:if test="@timeOption"><li><xsl:value-of select="@timeOption"/></li></xsl:if>
<xsl:for-each select="@*[name() != 'timeOption' and name() != 'relativeTime' and name() != 'fromTime' and name() != 'toTime' and name() != 'timeZone' and name() != 'agentTypes' and name() != 'subclients' and name() != 'subclientDescription' and name() != 'jobId' and name() != 'jobStatus' and name() != 'backupLevel' and name() != 'jobOperation' and name() != 'groupBy' and name() != 'includeList' and name() != 'sizeUnit' and name() != 'throughputUnit' and name() != 'sizeChange' and name() != 'retentionJobs' and name() != 'mediaAgents' and name() != 'locale']"><li><xsl:value-of select="name()"/>: <xsl:value-of select="."/></li></xsl:for-each>
<xsl:for-each select="*"><li><xsl:value-of select="."/></li></xsl:for-each>
</ul>
</xsl:if>
</xsl:template>

<!-- A cell's value, or N/A where the document has none for its row (an
     attribute left out or empty), as the report's other formats show it. -->
<xsl:template name="value">
<xsl:param name="v"/>
<xsl:choose>
<xsl:when test="normalize-space($v) != ''"><xsl:value-of select="$v"/></xsl:when>
<xsl:otherwise>N/A</xsl:otherwise>
</xsl:choose>
</xsl:template>

<xsl:template name="summaryTable">
<xsl:if test="Rpt_BackupSummary">
<table class="summary">
<caption>Summary</caption>
<tr>
<xsl:if test="$s.groupName"><th>Group</th></xsl:if>
<xsl:if test="$s.clientName"><th>Client</th></xsl:if>
<xsl:if test="$s.total"><th>Total Jobs</th></xsl:if>
<xsl:if test="$s.completed"><th>Completed</th></xsl:if>
<xsl:if test="$s.completedWithErrors"><th>Completed with errors</th></xsl:if>
<xsl:if test="$s.furtherJobs"><th>Completed with warnings</th></xsl:if>
<xsl:if test="$s.killed"><th>Killed</th></xsl:if>
<xsl:if test="$s.unsuccessful"><th>Unsuccessful</th></xsl:if>
<xsl:if test="$s.running"><th>Running</th></xsl:if>
<xsl:if test="$s.delayed"><th>Waiting</th></xsl:if>
<xsl:if test="$s.noBackup"><th>No schedule</th></xsl:if>
<xsl:if test="$s.noRun"><th>No run</th></xsl:if>
<xsl:if test="$s.skipped"><th>Skipped</th></xsl:if>
<xsl:if test="$s.committed"><th>Committed</th></xsl:if>
<xsl:if test="$s.sizeUnit"><th>Size unit</th></xsl:if>
<xsl:if test="$s.applicationSize"><th>Application size</th></xsl:if>
<xsl:if test="$s.compressionSaving"><th>Compression rate</th></xsl:if>
<xsl:if test="$s.sizeOnMedia"><th>Size on media</th></xsl:if>
<xsl:if test="$s.mediaSaving"><th>Space saving</th></xsl:if>
<xsl:if test="$s.startTime"><th>Start Time</th></xsl:if>
<xsl:if test="$s.endTime"><th>End Time</th></xsl:if>
<xsl:if test="$s.objects"><th>Protected Objects</th></xsl:if>
<xsl:if test="$s.failedFiles"><th>Failed Files</th></xsl:if>
<xsl:if test="$s.failedFolders"><th>Failed Folders</th></xsl:if>
</tr>
<xsl:for-each select="Rpt_BackupSummary">
<tr>
<xsl:if test="$s.groupName"><td><xsl:call-template name="value"><xsl:with-param name="v" select="@groupName"/></xsl:call-template></td></xsl:if>
<!-- The total row has no client of its own: it is every client's, as its group. -->
<xsl:if test="$s.clientName"><td><xsl:choose><xsl:when test="@clientName"><xsl:call-template name="value"><xsl:with-param name="v" select="@clientName"/></xsl:call-template></xsl:when><xsl:otherwise><xsl:call-template name="value"><xsl:with-param name="v" select="@groupName"/></xsl:call-template></xsl:otherwise></xsl:choose></td></xsl:if>
<xsl:if test="$s.total"><td class="number"><xsl:call-template name="value"><xsl:with-param name="v" select="@total"/></xsl:call-template></td></xsl:if>
<xsl:if test="$s.completed"><td class="number"><xsl:call-template name="value"><xsl:with-param name="v" select="@completed"/></xsl:call-template></td></xsl:if>
<xsl:if test="$s.completedWithErrors"><td class="number"><xsl:call-template name="value"><xsl:with-param name="v" select="@completedWithErrors"/></xsl:call-template></td></xsl:if>
<xsl:if test="$s.furtherJobs"><td class="number"><xsl:call-template name="value"><xsl:with-param name="v" select="@furtherJobs"/></xsl:call-template></td></xsl:if>
<xsl:if test="$s.killed"><td class="number"><xsl:call-template name="value"><xsl:with-param name="v" select="@killed"/></xsl:call-template></td></xsl:if>
<xsl:if test="$s.unsuccessful"><td class="number"><xsl:call-template name="value"><xsl:with-param name="v" select="@unsuccessful"/></xsl:call-template></td></xsl:if>
<xsl:if test="$s.running"><td class="number"><xsl:call-template name="value"><xsl:with-param name="v" select="@running"/></xsl:call-template></td></xsl:if>
<xsl:if test="$s.delayed"><td class="number"><xsl:call-template name="value"><xsl:with-param name="v" select="@delayed"/></xsl:call-template></td></xsl:if>
<xsl:if test="$s.noBackup"><td class="number"><xsl:call-template name="value"><xsl:with-param name="v" select="@noBackup"/></xsl:call-template></td></xsl:if>
<xsl:if test="$s.noRun"><td class="number"><xsl:call-template name="value"><xsl:with-param name="v" select="@noRun"/></xsl:call-template></td></xsl:if>
<xsl:if test="$s.skipped"><td class="number"><xsl:call-template name="value"><xsl:with-param name="v" select="@skipped"/></xsl:call-template></td></xsl:if>
<xsl:if test="$s.committed"><td class="number"><xsl:call-template name="value"><xsl:with-param name="v" select="@committed"/></xsl:call-template></td></xsl:if>
<xsl:if test="$s.sizeUnit"><td><xsl:call-template name="value"><xsl:with-param name="v" select="@sizeUnit"/></xsl:call-template></td></xsl:if>
<xsl:if test="$s.applicationSize"><td><xsl:call-template name="value"><xsl:with-param name="v" select="@applicationSize"/></xsl:call-template></td></xsl:if>
<xsl:if test="$s.compressionSaving"><td><xsl:call-template name="value"><xsl:with-param name="v" select="@compressionSaving"/></xsl:call-template></td></xsl:if>
<xsl:if test="$s.sizeOnMedia"><td><xsl:call-template name="value"><xsl:with-param name="v" select="@sizeOnMedia"/></xsl:call-template></td></xsl:if>
<xsl:if test="$s.mediaSaving"><td><xsl:call-template name="value"><xsl:with-param name="v" select="@mediaSaving"/></xsl:call-template></td></xsl:if>
<xsl:if test="$s.startTime"><td><xsl:call-template name="value"><xsl:with-param name="v" select="@startTime"/></xsl:call-template></td></xsl:if>
<xsl:if test="$s.endTime"><td><xsl:call-template name="value"><xsl:with-param name="v" select="@endTime"/></xsl:call-template></td></xsl:if>
<xsl:if test="$s.objects"><td class="number"><xsl:call-template name="value"><xsl:with-param name="v" select="@objects"/></xsl:call-template></td></xsl:if>
<xsl:if test="$s.failedFiles"><td class="number"><xsl:call-template name="value"><xsl:with-param name="v" select="@failedFiles"/></xsl:call-template></td></xsl:if>
<xsl:if test="$s.failedFolders"><td class="number"><xsl:call-template name="value"><xsl:with-param name="v" select="@failedFolders"/></xsl:call-template></td></xsl:if>
</tr>
</xsl:for-each>
</table>
</xsl:if>
</xsl:template>

<xsl:template name="jobTable">
<xsl:if test="Rpt_BackupJobDetails">
<table class="jobs">
<caption>Job details</caption>
<tr>
<xsl:if test="$j.client"><th>Client</th></xsl:if>
<xsl:if test="$j.clientGroups"><th>Client groups</th></xsl:if>
<xsl:if test="$j.agent"><th>Agent type</th></xsl:if>
<xsl:if test="$j.instance"><th>Instance</th></xsl:if>
<xsl:if test="$j.backupSet"><th>Backup set</th></xsl:if>
<xsl:if test="$j.subclient"><th>Subclient</th></xsl:if>
<xsl:if test="$j.cellName"><th>Domain</th></xsl:if>
<xsl:if test="$j.storagePolicy"><th>Storage policy</th></xsl:if>
<xsl:if test="$j.logStoragePolicy"><th>Log storage policy</th></xsl:if>
<xsl:if test="$j.jobId"><th>Job ID</th></xsl:if>
<xsl:if test="$j.status"><th>Status</th></xsl:if>
<xsl:if test="$j.statusGroup"><th>Status group</th></xsl:if>
<xsl:if test="$j.failureErrorCode"><th>Error code</th></xsl:if>
<xsl:if test="$j.backupLevel"><th>Backup Level</th></xsl:if>
<xsl:if test="$j.scanType"><th>Scan Type</th></xsl:if>
<xsl:if test="$j.startTime"><th>Start Time</th></xsl:if>
<xsl:if test="$j.writeStartTime"><th>Write Start Time</th></xsl:if>
<xsl:if test="$j.endTime"><th>End Time</th></xsl:if>
<xsl:if test="$j.writeEndTime"><th>Write End Time</th></xsl:if>
<xsl:if test="$j.sizeUnit"><th>Size unit</th></xsl:if>
<xsl:if test="$j.applicationSize"><th>Application size</th></xsl:if>
<xsl:if test="$j.compressionSaving"><th>Compression rate</th></xsl:if>
<xsl:if test="$j.backupSize"><th>Data written</th></xsl:if>
<xsl:if test="$j.currentSize"><th>Current size</th></xsl:if>
<xsl:if test="$j.transferredData"><th>Transferred data</th></xsl:if>
<xsl:if test="$j.sizeOnMedia"><th>Size on media</th></xsl:if>
<xsl:if test="$j.spaceSaving"><th>Space saving</th></xsl:if>
<xsl:if test="$j.sizeChange"><th>Size change</th></xsl:if>
<xsl:if test="$j.transferTime"><th>Transfer Time</th></xsl:if>
<xsl:if test="$j.currentTransferTime"><th>Current transfer time</th></xsl:if>
<xsl:if test="$j.throughput"><th>Throughput</th></xsl:if>
<xsl:if test="$j.currentThroughput"><th>Current throughput</th></xsl:if>
<xsl:if test="$j.objects"><th>Protected Objects</th></xsl:if>
<xsl:if test="$j.failedFiles"><th>Failed Files</th></xsl:if>
<xsl:if test="$j.failedFolders"><th>Failed Folders</th></xsl:if>
<xsl:if test="$j.destination"><th>Destination</th></xsl:if>
<xsl:if test="$j.retentionPeriod"><th>Retention</th></xsl:if>
<xsl:if test="$j.retentionType"><th>Retention type</th></xsl:if>
<xsl:if test="$j.drives"><th>Drives</th></xsl:if>
<xsl:if test="$j.mediaAgent"><th>Media agent</th></xsl:if>
<xsl:if test="$j.user"><th>User</th></xsl:if>
<xsl:if test="$j.currentPhase"><th>Current phase</th></xsl:if>
<xsl:if test="$j.stubSize"><th>Stub size</th></xsl:if>
<xsl:if test="$j.trueUp"><th>True-up</th></xsl:if>
<xsl:if test="$j.scanTypeChangeReason"><th>Scan type change reason</th></xsl:if>
<xsl:if test="$j.systemStateSkipReason"><th>System state skipped</th></xsl:if>
<xsl:if test="$j.failureReason"><th>Failure reason</th></xsl:if>
<xsl:if test="$j.jobDescription"><th>Job description</th></xsl:if>
<xsl:if test="$j.clientDescription"><th>Client description</th></xsl:if>
<xsl:if test="$j.agentDescription"><th>Agent description</th></xsl:if>
<xsl:if test="$j.instanceDescription"><th>Instance description</th></xsl:if>
<xsl:if test="$j.backupSetDescription"><th>Backup set description</th></xsl:if>
<xsl:if test="$j.subclientDescription"><th>Subclient description</th></xsl:if>
</tr>
<xsl:for-each select="Rpt_BackupJobDetails">
<tr>
<xsl:if test="$j.client"><td><xsl:call-template name="value"><xsl:with-param name="v" select="@client"/></xsl:call-template></td></xsl:if>
<xsl:if test="$j.clientGroups"><td><xsl:call-template name="value"><xsl:with-param name="v" select="@clientGroups"/></xsl:call-template></td></xsl:if>
<xsl:if test="$j.agent"><td><xsl:call-template name="value"><xsl:with-param name="v" select="@agent"/></xsl:call-template></td></xsl:if>
<xsl:if test="$j.instance"><td><xsl:call-template name="value"><xsl:with-param name="v" select="@instance"/></xsl:call-template></td></xsl:if>
<xsl:if test="$j.backupSet"><td><xsl:call-template name="value"><xsl:with-param name="v" select="@backupSet"/></xsl:call-template></td></xsl:if>
<xsl:if test="$j.subclient"><td><xsl:call-template name="value"><xsl:with-param name="v" select="@subclient"/></xsl:call-template></td></xsl:if>
<xsl:if test="$j.cellName"><td><xsl:call-template name="value"><xsl:with-param name="v" select="@cellName"/></xsl:call-template></td></xsl:if>
<xsl:if test="$j.storagePolicy"><td><xsl:call-template name="value"><xsl:with-param name="v" select="@storagePolicy"/></xsl:call-template></td></xsl:if>
<xsl:if test="$j.logStoragePolicy"><td><xsl:call-template name="value"><xsl:with-param name="v" select="@logStoragePolicy"/></xsl:call-template></td></xsl:if>
<xsl:if test="$j.jobId"><td class="number"><xsl:call-template name="value"><xsl:with-param name="v" select="@jobId"/></xsl:call-template></td></xsl:if>
<xsl:if test="$j.status"><td><xsl:call-template name="value"><xsl:with-param name="v" select="@status"/></xsl:call-template></td></xsl:if>
<xsl:if test="$j.statusGroup"><td><xsl:call-template name="value"><xsl:with-param name="v" select="@statusGroup"/></xsl:call-template></td></xsl:if>
<xsl:if test="$j.failureErrorCode"><td class="number"><xsl:call-template name="value"><xsl:with-param name="v" select="@failureErrorCode"/></xsl:call-template></td></xsl:if>
<xsl:if test="$j.backupLevel"><td><xsl:call-template name="value"><xsl:with-param name="v" select="@backupLevel"/></xsl:call-template></td></xsl:if>
<xsl:if test="$j.scanType"><td><xsl:call-template name="value"><xsl:with-param name="v" select="@scanType"/></xsl:call-template></td></xsl:if>
<xsl:if test="$j.startTime"><td><xsl:call-template name="value"><xsl:with-param name="v" select="@startTime"/></xsl:call-template></td></xsl:if>
<xsl:if test="$j.writeStartTime"><td><xsl:call-template name="value"><xsl:with-param name="v" select="@writeStartTime"/></xsl:call-template></td></xsl:if>
<xsl:if test="$j.endTime"><td><xsl:call-template name="value"><xsl:with-param name="v" select="@endTime"/></xsl:call-template></td></xsl:if>
<xsl:if test="$j.writeEndTime"><td><xsl:call-template name="value"><xsl:with-param name="v" select="@writeEndTime"/></xsl:call-template></td></xsl:if>
<xsl:if test="$j.sizeUnit"><td><xsl:call-template name="value"><xsl:with-param name="v" select="@sizeUnit"/></xsl:call-template></td></xsl:if>
<xsl:if test="$j.applicationSize"><td><xsl:call-template name="value"><xsl:with-param name="v" select="@applicationSize"/></xsl:call-template></td></xsl:if>
<xsl:if test="$j.compressionSaving"><td><xsl:call-template name="value"><xsl:with-param name="v" select="@compressionSaving"/></xsl:call-template></td></xsl:if>
<xsl:if test="$j.backupSize"><td><xsl:call-template name="value"><xsl:with-param name="v" select="@backupSize"/></xsl:call-template></td></xsl:if>
<xsl:if test="$j.currentSize"><td><xsl:call-template name="value"><xsl:with-param name="v" select="@currentSize"/></xsl:call-template></td></xsl:if>
<xsl:if test="$j.transferredData"><td><xsl:call-template name="value"><xsl:with-param name="v" select="@transferredData"/></xsl:call-template></td></xsl:if>
<xsl:if test="$j.sizeOnMedia"><td><xsl:call-template name="value"><xsl:with-param name="v" select="@sizeOnMedia"/></xsl:call-template></td></xsl:if>
<xsl:if test="$j.spaceSaving"><td><xsl:call-template name="value"><xsl:with-param name="v" select="@spaceSaving"/></xsl:call-template></td></xsl:if>
<xsl:if test="$j.sizeChange"><td><xsl:call-template name="value"><xsl:with-param name="v" select="@sizeChange"/></xsl:call-template></td></xsl:if>
<xsl:if test="$j.transferTime"><td><xsl:call-template name="value"><xsl:with-param name="v" select="@transferTime"/></xsl:call-template></td></xsl:if>
<xsl:if test="$j.currentTransferTime"><td><xsl:call-template name="value"><xsl:with-param name="v" select="@currentTransferTime"/></xsl:call-template></td></xsl:if>
<xsl:if test="$j.throughput"><td><xsl:call-template name="value"><xsl:with-param name="v" select="@throughput"/></xsl:call-template></td></xsl:if>
<xsl:if test="$j.currentThroughput"><td><xsl:call-template name="value"><xsl:with-param name="v" select="@currentThroughput"/></xsl:call-template></td></xsl:if>
<xsl:if test="$j.objects"><td class="number"><xsl:call-template name="value"><xsl:with-param name="v" select="@objects"/></xsl:call-template></td></xsl:if>
<xsl:if test="$j.failedFiles"><td class="number"><xsl:call-template name="value"><xsl:with-param name="v" select="@failedFiles"/></xsl:call-template></td></xsl:if>
<xsl:if test="$j.failedFolders"><td class="number"><xsl:call-template name="value"><xsl:with-param name="v" select="@failedFolders"/></xsl:call-template></td></xsl:if>
<xsl:if test="$j.destination"><td><xsl:call-template name="value"><xsl:with-param name="v" select="@destination"/></xsl:call-template></td></xsl:if>
<xsl:if test="$j.retentionPeriod"><td><xsl:call-template name="value"><xsl:with-param name="v" select="@retentionPeriod"/></xsl:call-template></td></xsl:if>
<xsl:if test="$j.retentionType"><td><xsl:call-template name="value"><xsl:with-param name="v" select="@retentionType"/></xsl:call-template></td></xsl:if>
<xsl:if test="$j.drives"><td><xsl:call-template name="value"><xsl:with-param name="v" select="@drives"/></xsl:call-template></td></xsl:if>
<xsl:if test="$j.mediaAgent"><td><xsl:call-template name="value"><xsl:with-param name="v" select="@mediaAgent"/></xsl:call-template></td></xsl:if>
<xsl:if test="$j.user"><td><xsl:call-template name="value"><xsl:with-param name="v" select="@user"/></xsl:call-template></td></xsl:if>
<xsl:if test="$j.currentPhase"><td><xsl:call-template name="value"><xsl:with-param name="v" select="@currentPhase"/></xsl:call-template></td></xsl:if>
<xsl:if test="$j.stubSize"><td class="number"><xsl:call-template name="value"><xsl:with-param name="v" select="@stubSize"/></xsl:call-template></td></xsl:if>
<xsl:if test="$j.trueUp"><td><xsl:call-template name="value"><xsl:with-param name="v" select="@trueUp"/></xsl:call-template></td></xsl:if>
<xsl:if test="$j.scanTypeChangeReason"><td><xsl:call-template name="value"><xsl:with-param name="v" select="@scanTypeChangeReason"/></xsl:call-template></td></xsl:if>
<xsl:if test="$j.systemStateSkipReason"><td><xsl:call-template name="value"><xsl:with-param name="v" select="@systemStateSkipReason"/></xsl:call-template></td></xsl:if>
<xsl:if test="$j.failureReason"><td><xsl:call-template name="value"><xsl:with-param name="v" select="@failureReason"/></xsl:call-template></td></xsl:if>
<xsl:if test="$j.jobDescription"><td><xsl:call-template name="value"><xsl:with-param name="v" select="@jobDescription"/></xsl:call-template></td></xsl:if>
<xsl:if test="$j.clientDescription"><td><xsl:call-template name="value"><xsl:with-param name="v" select="@clientDescription"/></xsl:call-template></td></xsl:if>
<xsl:if test="$j.agentDescription"><td><xsl:call-template name="value"><xsl:with-param name="v" select="@agentDescription"/></xsl:call-template></td></xsl:if>
<xsl:if test="$j.instanceDescription"><td><xsl:call-template name="value"><xsl:with-param name="v" select="@instanceDescription"/></xsl:call-template></td></xsl:if>
<xsl:if test="$j.backupSetDescription"><td><xsl:call-template name="value"><xsl:with-param name="v" select="@backupSetDescription"/></xsl:call-template></td></xsl:if>
<xsl:if test="$j.subclientDescription"><td><xsl:call-template name="value"><xsl:with-param name="v" select="@subclientDescription"/></xsl:call-template></td></xsl:if>
</tr>
</xsl:for-each>
</table>
<p>Jobs: <xsl:value-of select="count(Rpt_BackupJobDetails)"/></p>
</xsl:if>
</xsl:template>

</xsl:stylesheet>
