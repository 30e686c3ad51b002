<?xml version="1.0" encoding="UTF-8"?>
<!--
  Head of a backup job summary in XML form to HTML (the e-mail body): title,
  report details, criteria and the summary table (one row per
  Rpt_BackupSummary); the jobs themselves are left out.  The columns of each table are the fields that
  occur in its rows, in the order of their first occurrence, so the sheet
  follows the message descriptions without naming every field.
-->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
<xsl:output method="html" encoding="UTF-8" indent="yes" doctype-system="about:legacy-compat"/>

<xsl:key name="summaryField" match="Rpt_BackupSummary/@*" use="name()"/>

<xsl:template match="/">
<html>
<head>
<meta http-equiv="Content-Type" content="text/html; charset=utf-8"/>
<title><xsl:value-of select="Rpt_BackupJobSummary/Rpt_Report_TitleInfo/@title"/></title>
<style type="text/css">
body { font-family: Arial, Helvetica, sans-serif; font-size: 10pt; }
table { border-collapse: collapse; margin-bottom: 16px; }
th { background-color: #CCCCCC; border: 1px solid #808080; padding: 3px; text-align: left; }
td { border: 1px solid #808080; padding: 3px; vertical-align: top; }
caption { background-color: #000080; color: #FFFFFF; font-weight: bold; padding: 3px; text-align: left; }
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
</xsl:template>

<xsl:template match="Rpt_Report_Details">
<p class="details">
<xsl:if test="@version">Version: <xsl:value-of select="@version"/><br/></xsl:if>
<xsl:if test="@reportTime">Report time: <xsl:value-of select="@reportTime"/><br/></xsl:if>
<xsl:if test="@domainId">Domain id: <xsl:value-of select="@domainId"/><br/></xsl:if>
<xsl:if test="@serverName">Management server: <xsl:value-of select="@serverName"/><br/></xsl:if>
</p>
</xsl:template>

<xsl:template match="Rpt_Report_Criteria">
<xsl:if test="@* | *">
<h3>Report criteria</h3>
<ul>
<xsl:for-each select="@* | *"><li><xsl:value-of select="."/></li></xsl:for-each>
</ul>
</xsl:if>
</xsl:template>

<xsl:template name="summaryTable">
<xsl:variable name="columns" select="Rpt_BackupSummary/@*[generate-id() = generate-id(key('summaryField', name())[1])]"/>
<xsl:if test="Rpt_BackupSummary">
<table class="summary">
<caption>Summary</caption>
<tr><xsl:for-each select="$columns"><th><xsl:value-of select="name()"/></th></xsl:for-each></tr>
<xsl:for-each select="Rpt_BackupSummary">
<xsl:variable name="row" select="."/>
<tr><xsl:for-each select="$columns"><xsl:variable name="field" select="name()"/><td><xsl:value-of select="$row/@*[name() = $field]"/></td></xsl:for-each></tr>
</xsl:for-each>
</table>
</xsl:if>
</xsl:template>

</xsl:stylesheet>
