<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.8" tiledversion="1.8.2" name="cave" tilewidth="16" tileheight="16" tilecount="256" columns="16">
 <image source="cave.png" trans="000000" width="256" height="256"/>
 <tile id="0">
  <properties>
   <property name="blocking" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="6">
  <properties>
   <property name="blocking" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="7">
  <properties>
   <property name="blocking" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="8">
  <properties>
   <property name="blocking" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="9">
  <properties>
   <property name="blocking" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="18">
  <properties>
   <property name="blocking" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="20">
  <properties>
   <property name="blocking" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="21">
  <properties>
   <property name="blocking" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="22">
  <properties>
   <property name="blocking" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="24">
  <properties>
   <property name="blocking" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="25">
  <properties>
   <property name="blocking" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="26">
  <properties>
   <property name="blocking" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="27">
  <properties>
   <property name="blocking" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="28">
  <properties>
   <property name="blocking" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="29">
  <properties>
   <property name="blocking" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="30">
  <properties>
   <property name="blocking" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="31">
  <properties>
   <property name="blocking" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="32">
  <properties>
   <property name="blocking" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="180">
  <properties>
   <property name="blocking" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="181">
  <properties>
   <property name="blocking" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="188">
  <properties>
   <property name="blocking" type="bool" value="true"/>
  </properties>
  <animation>
   <frame tileid="188" duration="114"/>
   <frame tileid="189" duration="114"/>
   <frame tileid="190" duration="114"/>
   <frame tileid="191" duration="114"/>
  </animation>
 </tile>
 <tile id="189">
  <properties>
   <property name="blocking" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="190">
  <properties>
   <property name="blocking" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="191">
  <properties>
   <property name="blocking" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="192">
  <animation>
   <frame tileid="192" duration="114"/>
   <frame tileid="193" duration="114"/>
   <frame tileid="194" duration="114"/>
   <frame tileid="195" duration="114"/>
  </animation>
 </tile>
 <tile id="196">
  <animation>
   <frame tileid="196" duration="114"/>
   <frame tileid="197" duration="114"/>
   <frame tileid="198" duration="114"/>
   <frame tileid="199" duration="114"/>
  </animation>
 </tile>
 <tile id="200">
  <properties>
   <property name="blocking" type="bool" value="true"/>
  </properties>
  <animation>
   <frame tileid="200" duration="114"/>
   <frame tileid="201" duration="114"/>
   <frame tileid="202" duration="114"/>
   <frame tileid="203" duration="114"/>
  </animation>
 </tile>
 <tile id="201">
  <properties>
   <property name="blocking" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="202">
  <properties>
   <property name="blocking" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="203">
  <properties>
   <property name="blocking" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="204">
  <animation>
   <frame tileid="204" duration="114"/>
   <frame tileid="205" duration="114"/>
   <frame tileid="206" duration="114"/>
   <frame tileid="207" duration="114"/>
  </animation>
 </tile>
 <tile id="208">
  <properties>
   <property name="blocking" type="bool" value="true"/>
  </properties>
  <animation>
   <frame tileid="208" duration="114"/>
   <frame tileid="209" duration="114"/>
   <frame tileid="210" duration="114"/>
   <frame tileid="211" duration="114"/>
  </animation>
 </tile>
 <tile id="209">
  <properties>
   <property name="blocking" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="210">
  <properties>
   <property name="blocking" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="211">
  <properties>
   <property name="blocking" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="212">
  <properties>
   <property name="blocking" type="bool" value="true"/>
  </properties>
  <animation>
   <frame tileid="212" duration="114"/>
   <frame tileid="213" duration="114"/>
   <frame tileid="214" duration="114"/>
   <frame tileid="215" duration="114"/>
  </animation>
 </tile>
 <tile id="213">
  <properties>
   <property name="blocking" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="214">
  <properties>
   <property name="blocking" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="215">
  <properties>
   <property name="blocking" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="216">
  <properties>
   <property name="blocking" type="bool" value="true"/>
  </properties>
  <animation>
   <frame tileid="216" duration="114"/>
   <frame tileid="217" duration="114"/>
   <frame tileid="218" duration="114"/>
   <frame tileid="219" duration="114"/>
  </animation>
 </tile>
 <tile id="217">
  <properties>
   <property name="blocking" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="218">
  <properties>
   <property name="blocking" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="219">
  <properties>
   <property name="blocking" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="220">
  <animation>
   <frame tileid="220" duration="114"/>
   <frame tileid="221" duration="114"/>
   <frame tileid="222" duration="114"/>
   <frame tileid="223" duration="114"/>
  </animation>
 </tile>
 <tile id="224">
  <properties>
   <property name="blocking" type="bool" value="true"/>
  </properties>
  <animation>
   <frame tileid="224" duration="114"/>
   <frame tileid="225" duration="114"/>
   <frame tileid="226" duration="114"/>
   <frame tileid="227" duration="114"/>
  </animation>
 </tile>
 <tile id="225">
  <properties>
   <property name="blocking" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="226">
  <properties>
   <property name="blocking" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="227">
  <properties>
   <property name="blocking" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="228">
  <properties>
   <property name="blocking" type="bool" value="true"/>
  </properties>
  <animation>
   <frame tileid="228" duration="114"/>
   <frame tileid="229" duration="114"/>
   <frame tileid="230" duration="114"/>
   <frame tileid="231" duration="114"/>
  </animation>
 </tile>
 <tile id="229">
  <properties>
   <property name="blocking" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="230">
  <properties>
   <property name="blocking" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="231">
  <properties>
   <property name="blocking" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="232">
  <properties>
   <property name="blocking" type="bool" value="true"/>
  </properties>
  <animation>
   <frame tileid="232" duration="114"/>
   <frame tileid="233" duration="114"/>
   <frame tileid="234" duration="114"/>
   <frame tileid="235" duration="114"/>
  </animation>
 </tile>
 <tile id="233">
  <properties>
   <property name="blocking" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="234">
  <properties>
   <property name="blocking" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="235">
  <properties>
   <property name="blocking" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="236">
  <properties>
   <property name="blocking" type="bool" value="true"/>
  </properties>
  <animation>
   <frame tileid="236" duration="114"/>
   <frame tileid="237" duration="114"/>
   <frame tileid="238" duration="114"/>
   <frame tileid="239" duration="114"/>
  </animation>
 </tile>
 <tile id="237">
  <properties>
   <property name="blocking" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="238">
  <properties>
   <property name="blocking" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="239">
  <properties>
   <property name="blocking" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="240">
  <properties>
   <property name="blocking" type="bool" value="true"/>
  </properties>
  <animation>
   <frame tileid="240" duration="114"/>
   <frame tileid="241" duration="114"/>
   <frame tileid="242" duration="114"/>
   <frame tileid="243" duration="114"/>
  </animation>
 </tile>
 <tile id="241">
  <properties>
   <property name="blocking" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="242">
  <properties>
   <property name="blocking" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="243">
  <properties>
   <property name="blocking" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="244">
  <properties>
   <property name="blocking" type="bool" value="true"/>
  </properties>
  <animation>
   <frame tileid="244" duration="114"/>
   <frame tileid="245" duration="114"/>
   <frame tileid="246" duration="114"/>
   <frame tileid="247" duration="114"/>
  </animation>
 </tile>
 <tile id="245">
  <properties>
   <property name="blocking" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="246">
  <properties>
   <property name="blocking" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="247">
  <properties>
   <property name="blocking" type="bool" value="true"/>
  </properties>
 </tile>
</tileset>
